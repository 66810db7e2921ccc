#!/usr/bin/env bash
# Writes the demonstration company and the suite's files the way the program
# is started on it: the company database (made once, then kept with every
# change), the suite ini and the company ini (written once), the reader-file
# samples and the menu's own ini (written anew each time). Used by start.sh
# and by the scenario tests, which run the real program on what it writes.
#
#   demo.sh <build folder>
#
# VELNOR_ROOT chooses where C:\ lives ($HOME/velnor by default);
# DDT_DEMO_CONNECT, a connect text ("ODBC;..."), puts the company on a
# database server instead of the SQLite file (the company must already hold
# the demo data: ddt-db demo); DDT_DEMO_PROGRAMMA replaces the program the
# menu starts (a command run by the shell, the launch switches appended).
# DDT_DEMO_DATA_LAVORO (dd/mm/yyyy) sets the menu's working date, today
# without it.
set -euo pipefail
BUILD=$(realpath "$1")
# The suite's files under the folder that stands for the Windows drives
# (docs/settings.md, "Windows paths"): C:\Velnor is $VELNOR_ROOT/c/Velnor.
export VELNOR_ROOT=${VELNOR_ROOT:-$HOME/velnor}
DATI="$VELNOR_ROOT/c/Velnor"
mkdir -p "$DATI/Ditte"
if [ -z "${DDT_DEMO_CONNECT:-}" ] && [ ! -f "$DATI/Ditte/demo.db" ]; then
  "$BUILD/ddt-db" demo 'C:\Velnor\Ditte\demo.db'
fi
# The suite ini and the company's own ini, written once: later changes stay.
if [ ! -f "$DATI/velnor.ini" ]; then
  cat > "$DATI/velnor.ini" <<'INI'
[Parametri Generali]
OrdIniDBase=C:\Velnor\demo.ini
[Menu]
NomeDB=C:\Velnor\menu.db
[Base]
TempoMaxCarStampa=10
INI
fi
# The line aids: reader-file layouts (fixed, separated, quoted) with their
# sample files, a serial layout, the reorder folder. Added once to an ini
# that has none; the sample files are put back at every start, since an
# import may delete them.
mkdir -p "$DATI/Letture" "$DATI/DaOrdi"
printf 'LAMPLED8  000004\r\nVITE0410  000010\r\nACQUA15   000024\r\n' > "$DATI/Letture/fisso.txt"
printf 'LAMPLED8\t2\t\t23,50\r\n8001234567897\t5\t\t\r\nBISCOTTI\t12\t30,00\t\r\n' > "$DATI/Letture/tab.txt"
printf '"LAMPLED8","1","",""\r\n"VITE0410","3","",""\r\n"ACQUA15","6","","0,45"\r\n' > "$DATI/Letture/virgolette.txt"
printf 'TR18-000103;1\r\n#VITE0410;5\r\n' > "$DATI/Letture/matricole.txt"
if ! grep -qi '^\[LettArtDafile\]' "$DATI/velnor.ini"; then
  cat >> "$DATI/velnor.ini" <<'INI'
[LettArtDafile]
Descr=Lettore di magazzino (campi fissi)
FileOrigine=C:\Velnor\Letture\fisso.txt
FissoSep=F
CodInizio=1
CodLung=10
QtaInizio=11
QtaLung=6
CancFile=N
CodArtSeqRic=CB
[LettArtDafileTab]
Descr=File separato da tabulazioni (codici o codici a barre, prezzi)
FileOrigine=C:\Velnor\Letture\tab.txt
FissoSep=S
Separatore=9
CodInizio=1
QtaInizio=2
ImpTotInizio=3
ImpUniInizio=4
CancFile=N
[LettArtDafileCsv]
Descr=Esportazione gestionale (campi tra virgolette)
FileOrigine=C:\Velnor\Letture\virgolette.txt
FissoSep=A
CodInizio=1
QtaInizio=2
ImpTotInizio=3
ImpUniInizio=4
CancFile=N
CodArtSeqRic=C
[LettMatrDafile]
Descr=Matricole lette dal terminale
FileOrigine=C:\Velnor\Letture\matricole.txt
FissoSep=S
Separatore=;
CodInizio=1
QtaInizio=2
CancFile=N
MatrLungMin=10
CodArtInizIdent=#
INI
fi
if ! grep -qi '^DirDaOrdi' "$DATI/velnor.ini"; then
  sed -i 's/^\[Base\]$/[Base]\nDirDaOrdi=C:\\Velnor\\DaOrdi/' "$DATI/velnor.ini"
fi
if [ ! -f "$DATI/demo.ini" ]; then
  cat > "$DATI/demo.ini" <<'INI'
[Configurazioni]
FormatData=dd/mm/yyyy
INI
fi
# The menu server's ini: rewritten at every start, it names this build. It
# holds the users' logins and passwords: readable by its owner only, from
# the moment it exists (a new file, made under umask 077, then put in place).
NUOVO=$(umask 077 && mktemp "$DATI/.menu.ini.XXXXXX")
trap 'rm -f "$NUOVO"' EXIT
cat > "$NUOVO" <<INI
[Menu]
Id=1
Utente=${USER:-utente}
Terminale=$(hostname 2>/dev/null || echo localhost)
Ditta=DEMO
IniSuite=C:\\Velnor\\velnor.ini
NomeDB=C:\\Velnor\\menu.db
VersMenu=1.07
Versione=0.1
${DDT_DEMO_DATA_LAVORO:+DataLavoro=$DDT_DEMO_DATA_LAVORO}
[Ditta DEMO]
Descrizione=Ditta dimostrativa
NomeDB=C:\\Velnor\\Ditte\\demo.db
${DDT_DEMO_CONNECT:+ConnectDB=$DDT_DEMO_CONNECT}
[Parametri DEMO]
Ditta.Moneta=Euro
Ditta.CodLira=L.
Ditta.CodEuro=Euro
Ditta.CambioLiraEuro=1936,27
Ditta.RagSoc=Velnor Demo Srl
Ditta.Indirizzo=Via dell'Artigianato 21
Ditta.CAP=37135
Ditta.Localita=Verona
Ditta.Pr=VR
Ditta.PartIva=04567890231
Ditta.CodFisc=04567890231
Fat.SepPrefDdt=/
Mag.NumDecQta=2
Mag.KeyRicDDT=0
Mag.GesTaglie=S
Mag.GesArtFor=N
Mag.AnnoCorr=2026
Mag.DataInizio=01/01/2026
Mag.DataFine=31/12/2026
Fat.DocDdt=DDT
CauCon.SpesaCassaPrev=CPV
Fat.ElePrefDdt=AB
Fat.PrefDdt=
Fat.AspettoBene=01
Fat.CauTrasporto=01
Fat.Trasporto=01
Fat.DescLibTest1=Commessa
Fat.DescLibTest2=Reparto
Fat.DescLibTest3=
Fat.DescLibTest4=
Ditta.InstDiBa=N
Mag.ListinoPrincipale=01
CoGe.AnnoCorr=2026
CoGe.DataInizCont=01/01/2026
CoGe.DataFineCont=31/12/2026
[Personali]
DDT.LettArtDafile=S
DDT.LettMatrDafile=S
Tutti.MatrGest=S
Ddt.DaOrdi=S
[Programma]
Comando=${DDT_DEMO_PROGRAMMA:-$BUILD/ddt}
Chiave=DDT
Form=frmddttest
[Stampa]
Comando=exec '$BUILD/ddt-stampa' 2>> '$DATI/stampe.log'
INI
mv -f "$NUOVO" "$DATI/menu.ini"

