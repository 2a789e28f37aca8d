#include "claphost/host_context.h"

namespace claphost {
namespace {

const void* CLAP_ABI noExtension(const clap_host*, const char*) { return nullptr; }
void CLAP_ABI ignoreRequest(const clap_host*) {}

}  // namespace

HostContext::HostContext()
    : host_{CLAP_VERSION_INIT, this,        "kaltro-claphost", "quillmarsh", "", "1.0.0",
            noExtension,       ignoreRequest, ignoreRequest,   ignoreRequest} {}

}  // namespace claphost
