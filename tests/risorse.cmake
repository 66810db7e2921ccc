# The tests that fill the test server's small disk (tests/support/
# DiscoServerPieno.h): the disk takes one filling at a time, and a test that
# finds it taken waits on its lock file holding a ctest slot. ctest runs them
# one at a time instead, and gives the other slots to other tests meanwhile.
# A name not (or no longer) among the tests is passed over.
set(_disco_pieno
  [==[MotoreOdbc.TheServersOwnFaultsAreToldByWhatTheyAre]==]
  [==[Motori/DuplicaFallita.EveryPointOfTheSecondStepLeavesTheSourceShownAndNothingOfTheCopy/Server  # GetParam() = 4-byte object <01-00 00-00>]==]
  [==[TaglioStampa.ALockTheServerRefusesForItsOwnReasonIsNoDdtInUse]==]
  [==[GuastiServerQt.EachFaultOfTheServerIsToldInTheWindowAndTheActionDoneAgain]==]
)
foreach(_azione TheHeadersSave ANewDdt TheLinesCommit Duplica TheDeletion Ripristino)
  list(APPEND _disco_pieno "TaglioServer.${_azione}MeetingTheServersFaultsOnAFullDisk")
endforeach()
foreach(_azione TheHeadersSaveFailingAfterItsCommit ANewDdtFailingAfterItsCommit TheLinesCommitFailingAfterItsCommit
                DuplicaFailingAfterItsFirstCommit TheDeletionFailingAfterItsCommit RipristinoFailingAfterItsFirstCommit)
  list(APPEND _disco_pieno "TaglioServer.${_azione}ByAFullDisk")
endforeach()
foreach(_nome IN LISTS _disco_pieno)
  set_tests_properties("${_nome}" PROPERTIES RESOURCE_LOCK ddt_disco_server_pieno)
endforeach()

