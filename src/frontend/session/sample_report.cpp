/*
 * Turns the sample bank's state after a load into at most one line for the host.
 * sample_bank_report counts the names up to the first null or empty one and compares that count
 * with how far the loader got. When the load stopped short, what_stopped says why the stopping
 * sound failed, and listed names the sounds after it. whole tells a last sound that filled the
 * memory exactly from one that was refused or cut.
 */
#include "frontend/session/sample_report.h"

#include <cstdint>

#include "game/sound/gus.h"
#include "game/sound/gusmotor.h"
#include "game/sound/wav_upload.h"

namespace frontend {

namespace {

// Joins names as "a, b and c": before the last name the separator is " and ", before the others ",
// ". One name gives just that name; none gives an empty string.
std::string listed(const std::vector<std::string>& names) {
  std::string text;
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (i > 0) text += i + 1 == names.size() ? " and " : ", ";
    text += names[i];
  }
  return text;
}

// What became of the sound that stopped the load.
std::string what_stopped(int index, const char* name) {
  // An index past the bank means the bank ran out of entries, whatever the file was.
  if (index >= sound::kBankSize) {
    return std::string(name) + " was not loaded: the sample bank holds " + std::to_string(sound::kBankSize) + " sounds";
  }
  const sound::Sample& entry = sound::Tableau_Samples[index];
  // A fin of -1 marks an entry that could not be read; an empty refusal from wav_refusal falls
  // back to the general reason.
  if (entry.fin == -1) {
    const std::string why = sound::wav_refusal(name);
    return std::string(name) + " cannot be loaded: " + (why.empty() ? "it cannot be read" : why);
  }
  // Compared unsigned: a fin at or past GusMem is told as cut short; a fin inside the memory is
  // told as having filled it.
  if (static_cast<uint32_t>(entry.fin) >= sound::GusMem) {
    return std::string(name) + " did not fit in the card's sound memory and plays cut short";
  }
  return std::string(name) + " filled the card's sound memory";
}

// True only for an entry inside the bank that was read and ends below GusMem.
bool whole(int index) {
  return index < sound::kBankSize && sound::Tableau_Samples[index].fin != -1 &&
         static_cast<uint32_t>(sound::Tableau_Samples[index].fin) < sound::GusMem;
}

}  // namespace

std::vector<std::string> sample_bank_report(const char* const* names) {
  // No names, or no card (a zero base port or memory size), gives no line.
  if (names == nullptr || sound::GusBase == 0 || sound::GusMem == 0) return {};
  int count = 0;
  while (names[count] != nullptr && names[count][0] != '\0') ++count;
  // Used as the index of the first sound not loaded: with 5 names and 3 loaded, names[3] stopped
  // the load and names[4] is listed as not loaded.
  const int loaded = sound::sample_reellement_charge;
  if (loaded >= count) return {};
  // An entry the load never reached (a run that stopped before it) says
  // nothing.
  if (loaded < sound::kBankSize && sound::Tableau_Samples[loaded].deb == 0) return {};

  std::vector<std::string> later;
  for (int i = loaded + 1; i < count; ++i) later.emplace_back(names[i]);
  // The last sound may fill the memory to its end and still be whole.
  if (later.empty() && whole(loaded)) return {};
  // Here the stopping sound either has later sounds behind it or was not whole.
  std::string line = what_stopped(loaded, names[loaded]);
  if (!later.empty()) {
    line += "; so " + listed(later) + (later.size() == 1 ? " was" : " were") + " not loaded";
  }
  return {line};
}

}  // namespace frontend
