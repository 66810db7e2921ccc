#pragma once
// Pictures of picture boxes and images: a picture is the image file it was
// loaded from, which the backend shows in the control.
#include <string>

namespace ui {

// The picture of `file` (error 53 when the file is not there); an empty
// name gives no picture.
std::string LoadPicture(const std::string& file = {});
// Writes the picture into `file` (error 380 for no picture).
void SavePicture(const std::string& picture, const std::string& file);

// The window system's own message icons, as picture names: the backend
// draws its question, warning, error and information sign for them.
inline constexpr const char* kIconaDomanda = "<icona:domanda>";
inline constexpr const char* kIconaAvviso = "<icona:avviso>";
inline constexpr const char* kIconaErrore = "<icona:errore>";
inline constexpr const char* kIconaInformazione = "<icona:informazione>";

}  // namespace ui
