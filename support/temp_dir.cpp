/*
 * Creates a uniquely named directory under the system temporary directory, writes and reads whole
 * files in it by name, and removes it with everything inside when the object is destroyed.
 * InDirectory moves the process's current directory and moves it back on destruction. Both write
 * and write_text go through write, which hands back the full name that file() builds.
 */
#include "support/temp_dir.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace testing_support {

TempDir::TempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "martelo-test-XXXXXX").string();
  // mkdtemp fills in the trailing XXXXXX in place, so the pattern has to be a writable buffer
  // ending in those six characters; when it fails nothing is created and the constructor throws.
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot make a temporary directory");
  path_ = pattern;
}

TempDir::~TempDir() {
  std::error_code ec;
  // Adds the owner's read, write and search rights to the directory itself before removing it.
  // Errors go to ec, so the destructor never throws.
  std::filesystem::permissions(path_, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ec);
  std::filesystem::remove_all(path_, ec);
}

std::string TempDir::write(const std::string& name, const std::vector<uint8_t>& bytes) const {
  std::ofstream out(path_ / name, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // The stream state is checked once, after the write, so a failed open and a failed write both
  // end up here.
  if (!out) throw std::runtime_error("cannot write " + name);
  return file(name);
}

std::string TempDir::write_text(const std::string& name, const std::string& text) const {
  return write(name, std::vector<uint8_t>(text.begin(), text.end()));
}

std::vector<uint8_t> TempDir::read(const std::string& name) const {
  std::ifstream in(path_ / name, std::ios::binary);
  // A missing or unreadable file gives an empty vector, not an error.
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// previous_ is taken in the initializer, before the change, so the destructor can return there.
InDirectory::InDirectory(const std::filesystem::path& dir) : previous_(std::filesystem::current_path()) {
  std::filesystem::current_path(dir);
}

InDirectory::~InDirectory() {
  std::error_code ec;
  // Uses the error_code form, so a previous directory that no longer exists cannot make the
  // destructor throw.
  std::filesystem::current_path(previous_, ec);
}

}  // namespace testing_support
