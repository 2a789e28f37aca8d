// The texts of a parameter value, as the VST 3 and CLAP forms show and read
// them.
#pragma once

#include "vst2/aeffect.h"

// The VST 2 form's display of a value: float2string in a VST 2 parameter
// text's length.
using ParameterText = char[kVstMaxParamStrLen + 1];
void displayText(float value, ParameterText& text);

// The value a user's text gives, pinned into [0, 1]: a decimal number, with
// spaces around it allowed. False for anything else, or one not finite.
bool valueOfText(const char* text, double& value);
