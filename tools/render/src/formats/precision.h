// The sample size a render processes in, apart from the rest of the options
// so that the plug-in side builds without them.
#pragma once

namespace render {

enum class Precision { Single, Double };

}  // namespace render
