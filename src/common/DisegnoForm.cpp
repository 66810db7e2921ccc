// The controls of a document sub-window, drawn alike.
#include "common/DisegnoForm.h"

// Row 2 starts at 30 + 2 x 345 = 720, so the caption sits at 750 and ends at 1005, inside the 720
// to 1020 of the row's text box.
ui::Controllo& DisegnoForm::Cap(int n, const std::string& testo, long x, int r, long w) {
  auto& c = Metti(ui::Tipo::Label, "label1", n, x, Riga(r) + kScostaLab, w, kAltLab);
  c.SetCaption(testo);
  return c;
}

ui::Controllo& DisegnoForm::Txt(int n, long x, int r, long w) {
  return Metti(ui::Tipo::TextBox, "txt", n, x, Riga(r), w, kAltTesto);
}

// Starts 15 lower and is 30 shorter than a text box, which centres it on the box: in row 0 the box
// covers 30 to 330, the description 45 to 315.
ui::Controllo& DisegnoForm::Lab(int n, long x, int r, long w) {
  auto& c = Metti(ui::Tipo::Label, "lab", n, x, Riga(r) + 15, w, kAltTesto - 30);
  c.SetForeColor(ui::vbBlue);
  return c;
}

ui::Controllo& DisegnoForm::Hlp(int n, long x, int r) {
  auto& c = Metti(ui::Tipo::CommandButton, "ComHlp", n, x, Riga(r), 300, kAltTesto);
  c.SetCaption("..");
  c.SetTabStop(false);
  return c;
}

// It still uses up a tab index in Metti. With the default name it joins the same array as the
// boxes of Txt, so n comes from the same numbering.
ui::Controllo& DisegnoForm::Nascosto(int n, const char* nome) {
  auto& c = Metti(ui::Tipo::TextBox, nome, n, 0, 0, 600, kAltTesto);
  c.SetVisible(false);
  c.SetTabStop(false);
  return c;
}

ui::Controllo& DisegnoForm::Bottone(const std::string& nome, int indice, const std::string& testo, long x, int r,
                                    long w) {
  auto& c = Metti(ui::Tipo::CommandButton, nome, indice, x, Riga(r), w, kAltTesto);
  c.SetCaption(testo);
  c.SetTabStop(false);
  return c;
}

ui::Controllo& DisegnoForm::Casella(int n, const std::string& testo, long x, int r, long w) {
  auto& c = Metti(ui::Tipo::CheckBox, "che", n, x, Riga(r), w, kAltTesto);
  c.SetCaption(testo);
  return c;
}

ui::Controllo& DisegnoForm::Combo(int n, long x, int r, long w) {
  auto& c = Metti(ui::Tipo::ComboBox, "cob", n, x, Riga(r), w, kAltTesto);
  c.SetStyle(2);
  return c;
}

// Takes a vertical position in twips, not a row, and leaves `cont` as it was: the caller must
// assign the result to `cont` before creating the contents.
ui::Controllo& DisegnoForm::Contenitore(const std::string& nome, int indice, long x, long y, long w, long h) {
  auto& c = Metti(ui::Tipo::PictureBox, nome, indice, x, y, w, h);
  c.SetBorderStyle(0);
  c.SetTabStop(false);
  return c;
}
