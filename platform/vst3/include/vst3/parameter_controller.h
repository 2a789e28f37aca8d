// An edit controller of continuous, automatable parameters, with no window
// and no state of its own: the host sets the values, or the component's
// state gives them. A parameter's id is its index, its plain value is the
// normalised one, and it belongs to the root unit; the plug-in tells the
// rest in a ControllerDescription.
#pragma once

#include <travesty/bstream.h>
#include <travesty/edit_controller.h>

#include <atomic>
#include <cstdint>

#include "vst3/unknown.h"

namespace vst3 {

struct Parameter {
  const char* title;  // also the short title
  const char* units;
  double defaultValue;  // normalised
};

// The plug-in's answers, called on any of the host's threads; none throws.
struct ControllerDescription {
  // The parameter of an index below the count.
  Parameter (*parameter)(int32_t index);
  // The text a normalised value shows, ASCII, written terminated into text,
  // which holds capacity chars.
  void (*valueText)(double normalized, char* text, int32_t capacity);
  // The normalised value an ASCII text gives; false when it gives none.
  bool (*valueOfText)(const char* text, double& normalized);
  // The value kept for one the host sets, which is not a NaN.
  double (*pinned)(double normalized);
  // Reads the component's state from stream into values (one for each
  // parameter). On a failure, its result; values must then be as they were.
  v3_result (*readComponentState)(v3_bstream** stream, std::atomic<double>* values);
};

class EditController : public Unknown {
 public:
  // What the vtable's entries do beyond answering with a constant.
  int32_t parameterCount() const { return count; }
  v3_result parameterInfo(int32_t index, v3_param_info* info) const;
  v3_result stringForValue(v3_param_id id, double normalized, int16_t* text) const;
  v3_result valueForString(v3_param_id id, const int16_t* text, double* normalized) const;
  double normalized(v3_param_id id) const;
  v3_result setNormalized(v3_param_id id, double normalized);
  v3_result setComponentState(v3_bstream** stream);

 protected:
  // values: count of them, held by the derived object, which sets them
  // with setDefaults once they are made.
  EditController(const ControllerDescription& description, std::atomic<double>* values, int32_t count) noexcept;
  // Every value at its parameter's default.
  void setDefaults();

 private:
  Facet* facetFor(const v3_tuid iid) override;
  bool isParameter(v3_param_id id) const { return id < static_cast<v3_param_id>(count); }

  const ControllerDescription& description;
  // The host's normalised values, as it set them or the component's state
  // gave them. The host's threads (its main and its editing ones) may meet
  // here.
  std::atomic<double>* values;
  int32_t count;
  Facet editController;
};

// The controller of kCount parameters, holding their values.
template <int32_t kCount>
class ParameterController : public EditController {
 public:
  explicit ParameterController(const ControllerDescription& description) noexcept
      : EditController(description, storage, kCount) {
    setDefaults();
  }

 private:
  std::atomic<double> storage[kCount];
};

}  // namespace vst3
