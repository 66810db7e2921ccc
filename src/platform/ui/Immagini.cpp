// Pictures (Immagini.h) as files: loading checks the file is there and keeps
// its absolute path, saving copies it. The legacy error numbers (53, 380, 75)
// are raised where the legacy LoadPicture and SavePicture raised them.
#include "platform/ui/Immagini.h"

#include <filesystem>
#include <system_error>

#include "platform/linguaggio/Errore.h"

namespace ui {

std::string LoadPicture(const std::string& file) {
  if (file.empty()) return {};
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec))
    vb::Solleva(vb::ErrFileNonTrovato, vb::OpzSolleva{.origine = "LoadPicture"});
  return std::filesystem::absolute(file, ec).string();
}

void SavePicture(const std::string& picture, const std::string& file) {
  if (picture.empty()) vb::Solleva(380, vb::OpzSolleva{.origine = "SavePicture"});
  std::error_code ec;
  if (std::filesystem::equivalent(picture, file, ec)) return;
  std::filesystem::copy_file(picture, file, std::filesystem::copy_options::overwrite_existing, ec);
  if (ec) vb::Solleva(75, vb::OpzSolleva{.origine = "SavePicture"});
}

}  // namespace ui
