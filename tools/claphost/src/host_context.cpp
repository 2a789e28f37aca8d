/*
 * Holds the one constant host description given to plug-ins, which offers no extension and does
 * nothing on a plug-in's requests.
 */
#include "claphost/host_context.h"

namespace claphost {
namespace {

const void* CLAP_ABI noExtension(const clap_host*, const char*) { return nullptr; }
void CLAP_ABI ignoreRequest(const clap_host*) {}

const clap_host kHost = {CLAP_VERSION_INIT, nullptr,       "kaltro-claphost", "quillmarsh", "", "1.0.0",
                         noExtension,       ignoreRequest, ignoreRequest,     ignoreRequest};

}  // namespace

const clap_host* host() { return &kHost; }

}  // namespace claphost
