/*
 * Checks access to a form's fields, properties, procedures and objects through names given as
 * strings. The test form supplies a table that ties each name to a member and to the uses allowed
 * for it. Calls by name go through that table, which converts values to the member's type on the
 * way in. A name that is missing, or used in a way its entry does not allow, ends in error 438, so
 * the tests mostly compare results and error numbers.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/linguaggio/Errore.h"
#include "platform/ui/Form.h"
#include "platform/ui/Membri.h"

namespace {

class Pagina : public ui::Oggetto {};

// A form reached by name as the program's windows are.
class Finestra : public ui::Form {
 public:
  Finestra() : ui::Form("frmProva") {}
  std::string osKeySec;
  // Starts at 1 so that the later write of 0 is a visible change.
  int16_t oiAbilRW = 1;
  int32_t olPos = 0;
  double odRisVidVal = 1;
  bool obOk = false;
  // Wider than 16 bits here; the 16-bit limit on writing it by name comes from the conversion in
  // the table.
  int oiStato = 0;
  std::string msChiave;
  std::vector<std::string> chiamate;
  Pagina pagina;

  void SetoiStato(int v) { oiStato = v; }
  void ChiudiFrm() { chiamate.push_back("ChiudiFrm"); }
  int Somma(int a, int b) { return a + b; }

 private:
  const ui::Membri& MembriPerNome() const override {
    using F = Finestra;
    // Built on the first call and shared by every instance, so entries hold member pointers or
    // functions that receive the form, never a particular object. The number after a procedure is
    // the count of arguments it needs, which keeps a[0] and a[1] within the list.
    static const ui::Membri m =
        ui::MembriDi<F>()
            .Campo("osKeySec", &F::osKeySec)
            .Campo("oiAbilRW", &F::oiAbilRW)
            .Campo("olPos", &F::olPos)
            .Campo("odRisVidVal", &F::odRisVidVal)
            .Leggi("obOk", &F::obOk)
            .Proprieta("oiStato", &F::oiStato, &F::SetoiStato, &vb::Variant::ToInt)
            .Leggi("osChiave", [](F& f) { return f.msChiave + "!"; })
            .Chiama("ChiudiFrm", &F::ChiudiFrm)
            .Chiama("Somma", [](F& f, ui::Argomenti& a) { return f.Somma(a[0].ToInt(), a[1].ToInt()); }, 2)
            .Chiama("Raddoppia", [](F&, ui::Argomenti& a) { a[0] = vb::Variant(a[0].ToInt() * 2); }, 1)
            .Oggetto("ogPagina", [](F& f) -> ui::Oggetto* { return &f.pagina; });
    return m;
  }
};

// Gives 0 when nothing was raised, so a missing error fails the comparison. Exceptions of other
// types pass through.
long Numero(const std::function<void()>& passo) {
  try {
    passo();
  } catch (const vb::Errore& e) {
    return e.Number();
  }
  return 0;
}

}  // namespace

TEST(Membri, PropertiesAreReadAndWrittenByNameWithoutRegardToCase) {
  Finestra f;
  f.ScriviPerNome("OSKEYSEC", vb::Variant("w1"));
  EXPECT_EQ(f.osKeySec, "w1");
  EXPECT_EQ(f.LeggiPerNome("osKeySec").ToString(), "w1");
  f.ScriviPerNome("oiAbilRW", vb::Variant(0.0));
  EXPECT_EQ(f.LeggiPerNome("oiabilrw").ToInt(), 0);
  f.ScriviPerNome("odRisVidVal", vb::Variant(1.5));
  EXPECT_DOUBLE_EQ(f.odRisVidVal, 1.5);
  // osChiave has no field of its own: its value is worked out at each read, here "k" plus "!".
  f.msChiave = "k";
  EXPECT_EQ(f.LeggiPerNome("osChiave").ToString(), "k!");
}

TEST(Membri, ValuesTakeTheTypeOfTheMember) {
  Finestra f;
  // A 16-bit member takes a value through CInt: out of its range, overflow.
  EXPECT_EQ(Numero([&] { f.ScriviPerNome("oiAbilRW", vb::Variant(40000)); }), 6);
  // The value that overflowed the 16-bit member fits this 32-bit one.
  f.ScriviPerNome("olPos", vb::Variant(40000));
  EXPECT_EQ(f.olPos, 40000);
  EXPECT_EQ(f.LeggiPerNome("olPos").ToLong(), 40000);
  // Written through its setter, converted as the table says.
  f.ScriviPerNome("oiStato", vb::Variant(2.6));
  // The conversion rounds 2.6 to 3; a plain C++ cast would have cut it to 2.
  EXPECT_EQ(f.oiStato, 3);
  EXPECT_EQ(Numero([&] { f.ScriviPerNome("oiStato", vb::Variant(40000)); }), 6);
}

TEST(Membri, AMemberTheTableLacksForThatUseRaises438) {
  Finestra f;
  EXPECT_EQ(Numero([&] { f.LeggiPerNome("osNiente"); }), 438);
  // Read-only: writing it is not supported.
  EXPECT_EQ(Numero([&] { f.ScriviPerNome("obOk", vb::Variant(true)); }), 438);
  // A property is not a procedure, nor an object.
  std::vector<vb::Variant> nessuno;
  EXPECT_EQ(Numero([&] { f.ChiamaPerNome("osKeySec", nessuno); }), 438);
  EXPECT_EQ(Numero([&] { f.OggettoPerNome("osKeySec"); }), 438);
  try {
    f.LeggiPerNome("osNiente");
  } catch (const vb::Errore& e) {
    // The text names the form and the member asked for, joined by a dot.
    EXPECT_EQ(e.Description(), "Proprietà o metodo non supportati dall'oggetto: frmProva.osNiente");
  }
}

TEST(Membri, ProceduresTakeTheCallersArguments) {
  Finestra f;
  std::vector<vb::Variant> nessuno;
  // A procedure without a result hands back an empty Variant.
  EXPECT_TRUE(f.ChiamaPerNome("chiudifrm", nessuno).IsEmpty());
  EXPECT_EQ(f.chiamate, std::vector<std::string>{"ChiudiFrm"});
  std::vector<vb::Variant> due{vb::Variant(2), vb::Variant(3)};
  EXPECT_EQ(f.ChiamaPerNome("Somma", due).ToInt(), 5);
  // Fewer arguments than the procedure needs: as if it did not exist.
  std::vector<vb::Variant> uno{vb::Variant(2)};
  EXPECT_EQ(Numero([&] { f.ChiamaPerNome("Somma", uno); }), 438);
  // What the procedure writes into an argument goes back to the caller.
  f.ChiamaPerNome("Raddoppia", uno);
  // The refused call to Somma left the argument at 2, so doubling it gives 4.
  EXPECT_EQ(uno[0].ToInt(), 4);
}

TEST(Membri, ObjectsAreReachedByName) {
  Finestra f;
  // Compared by address: the caller gets the form's own object, not a copy.
  EXPECT_EQ(f.OggettoPerNome("OGPAGINA"), &f.pagina);
}

TEST(Membri, AFormWithoutATableHasNoMembers) {
  ui::Form f("frmVuoto");
  EXPECT_EQ(Numero([&] { f.LeggiPerNome("osKeySec"); }), 438);
  // Asking for an argument past the end of the list gives an empty Variant instead of an error.
  EXPECT_EQ(ui::Arg({}, 0).IsEmpty(), true);
}
