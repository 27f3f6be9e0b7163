// The upload's own checks on a WAV file, shared by the upload (GUS) and the
// sample bank (GUSMOTOR), so both judge a file by the same rules.
#pragma once

#include <string>

namespace sound {

// Why the upload refuses the file `nf`, in a few words for a message; empty
// when it accepts it. A refused file is refused before any card access.
std::string wav_refusal(const char* nf);

}  // namespace sound
