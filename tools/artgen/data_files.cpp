/*
 * Builds each data file the game loads, pairing a name with its encoded bytes: the track as NIK
 * plus its palette, one NIK per runner picture, the title as PCX and four sounds as 8-bit WAV.
 * Everything is produced in memory, and nothing here touches the disk.
 */
#include "data_files.h"

#include "palette.h"
#include "runner.h"
#include "sounds.h"
#include "synth.h"
#include "title.h"
#include "track.h"

namespace artgen {

std::vector<DataFile> make_data_files() {
  const Palette& palette = game_palette();
  std::vector<DataFile> files;
  files.push_back({"terrain.nik", encode_nik(draw_track())});
  files.push_back({"terrain.pal", encode_pal(palette)});
  for (RunnerPicture picture : kAllRunnerPictures)
    files.push_back({runner_file_name(picture), encode_nik(draw_runner(picture))});
  files.push_back({"PRESENT.PCX", encode_pcx(draw_title(), palette)});
  files.push_back({"AH.wav", encode_wav8(make_ah(), kRateHz)});
  files.push_back({"HAN.wav", encode_wav8(make_han(), kRateHz)});
  files.push_back({"premier.wav", encode_wav8(make_premier(), kRateHz)});
  files.push_back({"BEUARG.wav", encode_wav8(make_beuarg(), kRateHz)});
  return files;
}

}  // namespace artgen
