/*
 * Drives two kernels of one directly made unit over prepared stereo input, slice by slice, through
 * ProcessPair.
 */
#include "au_kernels.h"

#include "Kaltro.h"
#include "KaltroKernel.h"

namespace kaltro_bench {

// Member order matters: the unit takes the record's address, and both kernels refer to the unit.
struct AuKernels::Unit {
  ComponentInstanceRecord instance{};
  Kaltro kaltro{&instance};  // made directly, at 44100 Hz
  KaltroKernel left{kaltro};
  KaltroKernel right{kaltro};
};

AuKernels::AuKernels() : unit_(std::make_unique<Unit>()) {
  unit_->left.Reset();
  unit_->right.Reset();
  for (int ch = 0; ch < 2; ++ch) {
    // Seeds 1 and 2, since a seed of 0 would stay 0 and give no noise.
    in_[ch] = benchInput(ch + 1);
    out_[ch].assign(kFrames, 0.0f);
  }
}

AuKernels::~AuKernels() = default;

void AuKernels::run(const Setting& s, int sliceSize) {
  unit_->kaltro.SetParameter(0, s.A);
  unit_->kaltro.SetParameter(1, s.B);
  unit_->kaltro.SetParameter(2, s.C);
  bool silence = false;
  for (int start = 0; start < kFrames; start += sliceSize) {
    // At 512, 258 full slices leave a last one of 204 frames.
    const auto n = static_cast<UInt32>(std::min(sliceSize, kFrames - start));
    unit_->left.ProcessPair(unit_->right, in_[0].data() + start, out_[0].data() + start, in_[1].data() + start,
                            out_[1].data() + start, n, 1, silence, silence);
  }
}

}  // namespace kaltro_bench
