# Written by bench/cpu_dei_test.py --costi from a run of every test (wall
# seconds, three at a time on a shared machine): ctest starts the longest
# first. A name not (or no longer) among the tests is passed over.
set(_costi
  # Measured at rest, sixteen at a time, after this file was written: the
  # tests added since, which ctest would otherwise start last.
  [==[TaglioServer.DuplicaMeetingAServerRestartIsToldARestart]==] 115.4
  [==[Motori/InterrottiSenzaRete.ADeskGoneSilentThenKilledFreesItsDdtWithinSixMinutes/Server  # GetParam() = 4-byte object <01-00 00-00>]==] 190.0
  [==[Motori/Interrotti.APresenceTellsEveryHolderToEveryClearing/Server  # GetParam() = 4-byte object <01-00 00-00>]==] 143.0
  [==[Motori/Interrotti.APresenceTellsEveryHolderToEveryClearing/SQLite  # GetParam() = 4-byte object <00-00 00-00>]==] 85.0
  [==[Motori/ConcorrenzaTestata.EveryActionOfAStaleWindowOnADdtAnotherDeskPrintedOrRestoredIsRefusedAndTold/Server  # GetParam() = 4-byte object <01-00 00-00>]==] 110.7
  [==[DueScrivanieStato.EveryActionOnADdtAnotherDeskPrintedOrRestoredIsRefusedAndToldOnTheServer]==] 46.4
  [==[TaglioServer.ADuplicateMeetingAServerRestartNeverTellsItsDdtDeleted]==] 38.0
  [==[TaglioServer.ADuplicateCutByItsSessionEndedAtEachOddMessageThenTheUsersNextStepNeverTellsADeletion]==] 80.0
  [==[TaglioServer.ADuplicateCutByItsSessionEndedAtEachEvenMessageThenTheUsersNextStepNeverTellsADeletion]==] 80.0
  [==[TaglioServer.ADuplicateCutByARestartAtEachOddMessageThenTheUsersNextStepNeverTellsADeletion]==] 60.0
  [==[TaglioServer.ADuplicateCutByARestartAtEachEvenMessageThenTheUsersNextStepNeverTellsADeletion]==] 60.0
  [==[Motori/ConcorrenzaTestata.EveryActionOfAStaleWindowOnADdtAnotherDeskPrintedOrRestoredIsRefusedAndTold/SQLite  # GetParam() = 4-byte object <00-00 00-00>]==] 37.8
  [==[DueScrivanieStato.EveryActionOnADdtAnotherDeskPrintedOrRestoredIsRefusedAndTold]==] 31.4
  [==[TaglioServer.TheLinesCommitOnASilentServer]==] 85.8
  [==[TaglioStampa.TheFirstPrintMeetingTheServersFaults]==] 78.2
  [==[TaglioServer.TheHeadersSaveOnASilentServer]==] 72.4
  [==[TaglioServer.TheHeadersSaveWithTheNetworkStillDown]==] 63.8
  [==[TaglioServer.TheHeadersSaveOnAServerThatStaysSilent]==] 63.0
  [==[TaglioServer.DuplicaAsTheUserGivesItWaitsOnceOnAServerThatStaysSilent]==] 60.0
  [==[TaglioServer.DuplicaWaitsOnceOnAServerThatStaysSilent]==] 58.7
  [==[TaglioServer.TheLinesCommitWaitsOnceOnAServerThatStaysSilent]==] 57.6
  [==[UscitaRiga.OnTheServerEveryWayOutOfALineAfterALevelEditorObeysTheAnswer]==] 51.8
  [==[TaglioServer.TheDeletionWaitsOnceOnAServerThatStaysSilent]==] 50.9
  [==[TaglioServer.ADuplicateSilentInItsSecondStepGoesOnOnceTheUserHasReadTheMessage]==] 50.2
  [==[TaglioServer.ANewDdtOnAServerThatStaysSilent]==] 50.0
  [==[TaglioServer.RipristinoWaitsOnceOnAServerThatStaysSilent]==] 47.8
  [==[TaglioServer.TheLinesCommitAsTheUserGivesItWaitsOnceOnAServerThatStaysSilent]==] 47.1
  [==[Scenario.ANewDdtWithALongHeaderNoteIsPrintedWithTheWholeNoteAndTheFootOnItsLastPage]==] 45.7
  [==[TaglioServer.DuplicaOnASilentServer]==] 41.3
  [==[TaglioServer.Ripristino]==] 38.9
  [==[Motori/ConcorrenzaTestata.ADdtDeletedAtAnotherDeskIsToldAndLeftByTheNextCommand/Server  # GetParam() = 4-byte object <01-00 00-00>]==] 37.0
  [==[Motori/DuplicaFallita.EveryPointOfTheSecondStepLeavesTheSourceShownAndNothingOfTheCopy/SQLite  # GetParam() = 4-byte object <00-00 00-00>]==] 29.9
  [==[Motori/ConcorrenzaTestata.ADdtDeletedAtAnotherDeskIsToldAndLeftByTheNextCommand/SQLite  # GetParam() = 4-byte object <00-00 00-00>]==] 28.2
  [==[TaglioServer.TheHeadersSaveMeetingTablesHeldByAnotherSession]==] 27.9
  [==[TaglioServer.ANewDdtOnASilentServer]==] 27.4
  [==[TaglioServer.ARestoreOfFiftyRowsStopsAtTheSilenceAndTellsOnceHowFarItWent]==] 27.3
  [==[TaglioServer.DuplicaMeetingTablesHeldByAnotherSession]==] 26.9
  [==[TaglioStampa.TheFirstPrintWithItsPostingWaitsOnceOnAServerThatStaysSilent]==] 23.8
  [==[TaglioQt.ANewDdtOnASilentServerIsToldInTimeAndSavedAgain]==] 23.5
  [==[TaglioStampa.ThePostingOfFiftyLinesWaitsOnceOnAServerThatStaysSilent]==] 23.0
  [==[Scenario.TheListKeyKeepsWorkingThroughALongDay]==] 22.9
  [==[TaglioStampa.TheFirstPrintWithItsPostingOnASilentServer]==] 21.4
  [==[TaglioServer.DuplicaMeetingRowsHeldByAnotherSession]==] 20.1
  [==[BlocchiRipresa.ALockCutAtAnyMessageLeavesNoRowOfItsOwnInTheWayOfTheNextTry]==] 19.5
  [==[TaglioServer.TheHeadersSaveMeetingRowsHeldByAnotherSession]==] 18.2
  [==[DueScrivanie.ADdtDeletedAtAnotherDeskIsToldAtTheSaveAndAtAKeyAndLeftOnTheServer]==] 17.8
  [==[SalvataggioRifiutato.ByAReadOnlySessionLeavesNoLockForTheNextStart]==] 17.1
  [==[TaglioServer.TheLinesCommitMeetingRowsHeldByAnotherSession]==] 16.9
  [==[TaglioServer.TheHeadersSaveWithTheServerStillSilent]==] 16.8
  [==[Motori/FuoriPagina.WhatTheLinesGetOutsideTheirPageIsStoredAtTheCloseOrAskedAbout/Server  # GetParam() = 4-byte object <01-00 00-00>]==] 16.7
  [==[TaglioStampa.TheFirstPrintWithItsPostingMeetingTablesHeldByAnotherSession]==] 16.6
  [==[TaglioServer.TheLinesCommitMeetingTablesHeldByAnotherSession]==] 16.5
  [==[ListaDaTastiQt.TheHeadersKeyOpensTheListAgainHoweverItWasClosed]==] 16.5
  [==[TaglioServer.TheDeletionMeetingTablesHeldByAnotherSession]==] 16.4
  [==[TaglioQt.ADuplicateOnASilentServerIsToldInTimeAndDoneAgain]==] 15.5
  [==[ProxyTaglioServer.ASilentNetworkEndsAConnectWithinTheLimit]==] 15.3
  [==[Motori/DuplicaProcessi.AKillAtAnyMomentLeavesNoCopyOrAWholeOne/SQLite  # GetParam() = 4-byte object <00-00 00-00>]==] 99.6
  [==[Motori/ConcorrenzaLotti.AnUnloadOfTheLastFiveAndALoadOfFiveLeaveTheLotOpen/SQLite  # GetParam() = false]==] 64.4
  [==[Scenario.WindowsUnderTheirChildTakeNothingFromTheUserOrTheMenu]==] 60.9
  [==[Motori/DuplicaProcessi.AKillAtAnyMomentLeavesNoCopyOrAWholeOne/Server  # GetParam() = 4-byte object <01-00 00-00>]==] 55.8
  [==[TaglioServer.TheLinesCommit]==] 54.0
  [==[TaglioServer.DuplicaFailingAfterItsFirstCommitByACut]==] 35.0
  [==[TaglioServer.DuplicaFailingAfterItsFirstCommitByARefusedConnection]==] 40.0
  [==[TaglioServer.DuplicaFailingAfterItsFirstCommitByTheServersFaults]==] 30.0
  [==[TaglioServer.DuplicaFailingAfterItsFirstCommitByTheSessionsEnd]==] 25.0
  [==[TaglioServer.DuplicaFailingAfterItsFirstCommitByAFullDisk]==] 15.0
  [==[TaglioServer.TheLinesCommitFailingAfterItsCommitByACut]==] 20.0
  [==[TaglioServer.TheLinesCommitFailingAfterItsCommitByARefusedConnection]==] 25.0
  [==[TaglioServer.TheLinesCommitFailingAfterItsCommitByTheServersFaults]==] 20.0
  [==[TaglioServer.TheLinesCommitFailingAfterItsCommitByTheSessionsEnd]==] 15.0
  [==[TaglioServer.TheLinesCommitFailingAfterItsCommitByAFullDisk]==] 10.0
  [==[TaglioServer.ANewDdtFailingAfterItsCommitByACut]==] 20.0
  [==[TaglioServer.ANewDdtFailingAfterItsCommitByARefusedConnection]==] 25.0
  [==[TaglioServer.ANewDdtFailingAfterItsCommitByTheServersFaults]==] 20.0
  [==[TaglioServer.ANewDdtFailingAfterItsCommitByTheSessionsEnd]==] 15.0
  [==[TaglioServer.ANewDdtFailingAfterItsCommitByAFullDisk]==] 10.0
  [==[TaglioServer.TheHeadersSaveFailingAfterItsCommitByACut]==] 15.0
  [==[TaglioServer.TheHeadersSaveFailingAfterItsCommitByARefusedConnection]==] 18.0
  [==[TaglioServer.TheHeadersSaveFailingAfterItsCommitByTheServersFaults]==] 15.0
  [==[TaglioServer.TheHeadersSaveFailingAfterItsCommitByTheSessionsEnd]==] 12.0
  [==[TaglioServer.TheHeadersSaveFailingAfterItsCommitByAFullDisk]==] 8.0
  [==[TaglioServer.RipristinoFailingAfterItsFirstCommitByACut]==] 15.0
  [==[TaglioServer.RipristinoFailingAfterItsFirstCommitByARefusedConnection]==] 18.0
  [==[TaglioServer.RipristinoFailingAfterItsFirstCommitByTheServersFaults]==] 15.0
  [==[TaglioServer.RipristinoFailingAfterItsFirstCommitByTheSessionsEnd]==] 12.0
  [==[TaglioServer.RipristinoFailingAfterItsFirstCommitByAFullDisk]==] 8.0
  [==[TaglioServer.TheDeletionFailingAfterItsCommitByACut]==] 6.0
  [==[TaglioServer.TheDeletionFailingAfterItsCommitByARefusedConnection]==] 8.0
  [==[TaglioServer.TheDeletionFailingAfterItsCommitByTheServersFaults]==] 6.0
  [==[TaglioServer.TheDeletionFailingAfterItsCommitByTheSessionsEnd]==] 6.0
  [==[TaglioServer.TheDeletionFailingAfterItsCommitByAFullDisk]==] 4.0
  [==[TaglioServer.DuplicaMeetingTheServersFaults]==] 45.0
  [==[TaglioServer.DuplicaMeetingTheServersFaultsAsItEndsTheSession]==] 25.0
  [==[TaglioServer.DuplicaMeetingTheServersFaultsOnAFullDisk]==] 20.0
  [==[TaglioServer.TheLinesCommitMeetingTheServersFaults]==] 35.0
  [==[TaglioServer.TheLinesCommitMeetingTheServersFaultsAsItEndsTheSession]==] 20.0
  [==[TaglioServer.TheLinesCommitMeetingTheServersFaultsOnAFullDisk]==] 15.0
  [==[TaglioServer.RipristinoMeetingTheServersFaults]==] 35.0
  [==[TaglioServer.RipristinoMeetingTheServersFaultsAsItEndsTheSession]==] 20.0
  [==[TaglioServer.RipristinoMeetingTheServersFaultsOnAFullDisk]==] 15.0
  [==[TaglioServer.TheDeletionMeetingTheServersFaults]==] 30.0
  [==[TaglioServer.TheDeletionMeetingTheServersFaultsAsItEndsTheSession]==] 15.0
  [==[TaglioServer.TheDeletionMeetingTheServersFaultsOnAFullDisk]==] 12.0
  [==[TaglioServer.TheHeadersSaveMeetingTheServersFaults]==] 25.0
  [==[TaglioServer.TheHeadersSaveMeetingTheServersFaultsAsItEndsTheSession]==] 12.0
  [==[TaglioServer.TheHeadersSaveMeetingTheServersFaultsOnAFullDisk]==] 10.0
  [==[TaglioServer.ANewDdtMeetingTheServersFaults]==] 18.0
  [==[TaglioServer.ANewDdtMeetingTheServersFaultsAsItEndsTheSession]==] 9.0
  [==[TaglioServer.ANewDdtMeetingTheServersFaultsOnAFullDisk]==] 9.0
  [==[Motori/ConcorrenzaLotti.AnUnloadOfTheLastFiveAndALoadOfFiveLeaveTheLotOpen/PostgreSQL  # GetParam() = true]==] 45.4
  [==[TaglioServer.DuplicaAtEachOddMessage]==] 40.0
  [==[Motori/DuplicaFallita.EveryPointOfTheSecondStepLeavesTheSourceShownAndNothingOfTheCopy/Server  # GetParam() = 4-byte object <01-00 00-00>]==] 38.0
  [==[TaglioServer.DuplicaAtEachEvenMessage]==] 40.0
  [==[TaglioServer.DuplicaFromTheWindowThatFoundItByRicerca]==] 16.0
  [==[TaglioServer.ANewDdt]==] 30.8
  [==[Motori/PropagaTransazione.AStepThatFailsLeavesHeaderLinesAndLevelRowsAsBefore/Server  # GetParam() = 4-byte object <01-00 00-00>]==] 4.0
  [==[Motori/StampaNuovoDdt.TheFootKeepsTheLastLineAndEveryPageItsTransportData/Server  # GetParam() = 4-byte object <01-00 00-00>]==] 22.1
  [==[Motori/StampaNuovoDdt.TheFootKeepsTheLastLineAndEveryPageItsTransportData/SQLite  # GetParam() = 4-byte object <00-00 00-00>]==] 20.4
  [==[TaglioStampa.TwoDdtsInTheQueue]==] 20.0
  [==[RipristinoArresto.RunAgainWhileTheKilledProgramsLastMessageIsStillRunning]==] 12.9
  [==[RipristinoArresto.KilledAfterAnyMessageAndRunAgainLeavesTheTablesAsBeforeThePrint]==] 8.3
  [==[Scenario.AWorkingDayOnTheServer]==] 19.3
  [==[DdtMsg.BadNumbersAreNamed]==] 17.1
  [==[GuastiDisco.DuplicateEio]==] 17.0
  [==[Cliente.EachCustomerBringsWhatItsRecordSays]==] 16.9
  [==[Scenario.AWorkingDayOnTheDemoCompany]==] 16.4
  [==[Motori/StampaMovimento.PrintProgramsPrintingTheirQueuesAtOnceAllGoThrough/SQLite  # GetParam() = 4-byte object <00-00 00-00>]==] 16.4
  [==[GuastiDisco.DuplicateDiskFull]==] 16.2
  [==[GuastiDisco.LinesCommitEio]==] 14.3
  [==[GuastiDisco.RestoreDiskFull]==] 14.0
  [==[GuastiDisco.RestoreEio]==] 13.9
  [==[Motori/IncollaProcessi.AProgramKilledWhileMovingLinesLeavesTheCommittedRowsWhole/Server  # GetParam() = 4-byte object <01-00 00-00>]==] 13.2
  [==[TaglioStampa.TheFirstPrintWithItsPosting]==] 13.2
  [==[InserimentoQt.ALineInsertedInTheMiddleStaysThereWhateverWindowOpensOnTheWay]==] 13.1
  [==[Scenario.WindowsUnderTheirChildOnTheServer]==] 12.9
  [==[GuastiDisco.LinesCommitDiskFull]==] 12.8
  [==[Motori/IncollaProcessi.AProgramKilledWhileMovingLinesLeavesTheCommittedRowsWhole/SQLite  # GetParam() = 4-byte object <00-00 00-00>]==] 12.7
  [==[SalvaQt.AHugeNegativeDepositIsRefusedOnTheServer]==] 12.1
  [==[Motori/ConcorrenzaTestata.EightProgramsSavingNewDdtsOfOneYearLoseAndDoubleNothing/SQLite  # GetParam() = 4-byte object <00-00 00-00>]==] 11.9
  [==[Motori/StampaMovimento.PrintProgramsPrintingTheirQueuesAtOnceAllGoThrough/Server  # GetParam() = 4-byte object <01-00 00-00>]==] 11.8
  [==[ScenarioFinestre.AReaderFileWithBadRecordsSkippedTouchesNoStoredLineOnTheServer]==] 11.7
  [==[Motori/Interrotti.AKilledProgramsLockIsClearedALiveOnesNever/SQLite  # GetParam() = 4-byte object <00-00 00-00>]==] 11.4
  [==[InserimentoQt.AnImportWithSkippedRecordsKeepsEachLampWithItsEcoFee]==] 11.3
  [==[SalvaQt.AHugeDepositIsRefusedOnTheServer]==] 11.0
  [==[Motori/PropagaTransazione.AStepThatFailsLeavesHeaderLinesAndLevelRowsAsBefore/SQLite  # GetParam() = 4-byte object <00-00 00-00>]==] 10.6
  [==[LivelliQt.AValidPriceClearsTheMarkHoweverTheBoxIsLeft]==] 10.6
  [==[Motori/ConcorrenzaTestata.AProgramKilledInsideTheSaveOfAStoredDdtLeavesHeaderAndLinesAsBefore/SQLite  # GetParam() = 4-byte object <00-00 00-00>]==] 10.4
  [==[GuastiDisco.NewDdtEio]==] 10.3
  [==[GuastiDisco.NewDdtDiskFull]==] 10.3
  [==[ScenarioFinestre.TheExpenseCloseBoxAsksAboutTheFigureTypedOnTheServer]==] 10.2
  [==[Motori/ConcorrenzaTestata.EightProgramsSavingNewDdtsOfOneYearLoseAndDoubleNothing/Server  # GetParam() = 4-byte object <01-00 00-00>]==] 10.1
  [==[ScenarioFinestre.AReaderFileWithBadRecordsSkippedTouchesNoStoredLine]==] 10.0
  [==[1920x1080.ImpaginazioneQt.TheLinesOnEachPage]==] 10.0
  [==[GuastiDisco.HeaderSaveDiskFull]==] 10.0
  [==[InserimentoQt.ALineInsertedOnAnEcoFeeRowGoesAfterIt]==] 9.7
  [==[StatoCambiatoQt.RestoreReadsThePrintedDdtAgainOnTheServer]==] 9.6
  [==[SalvaQt.AHugeNegativeDepositIsRefusedOnSQLite]==] 9.6
  [==[ErroreQt.ARefusedPriceFeedsNoAmountUntilItIsMended]==] 9.6
  [==[SalvaQt.AHugeWeightPastedIsRefusedOnSQLite]==] 9.6
  [==[InserimentoQt.ALineInsertedInTheMiddleStaysThereAfterTheLevelRows]==] 9.4
  [==[RigheQt.AValidPriceTypedOverARefusedOneClearsTheMarkHoweverTheBoxIsLeft]==] 9.3
  [==[Motori/ArticoloProcessi.AnArticleIsShownWithItsCommittedValuesWhileAnotherProgramWritesIt/Server  # GetParam() = 4-byte object <01-00 00-00>]==] 9.3
  [==[DicIntenti.TheResidualDeductsWhatTheSettingSaysAndTheWarningComparesAllThree]==] 9.3
  [==[SalvaQt.AHugeWeightPastedIsRefusedOnTheServer]==] 9.2
  [==[1920x1080.ImpaginazioneQt.TheHeaderAndItsLinesLookTheSameAtEveryOpening]==] 9.2
  [==[ScenarioFinestre.TheExpenseCloseBoxAsksAboutTheFigureTyped]==] 9.1
  [==[MessaggioCampoQt.AnotherBoxsMessageStays]==] 9.0
  [==[ChiaveListaCancellaQt.ADdtInUseIsRefusedAtAltCOnTheServer]==] 9.0
  [==[AiutiQt.AWholeLineTypedShowsEveryValueItBrought]==] 9.0
  [==[MessaggioCampoQt.TheMessageGoesWhenItsBoxIsRightAgain]==] 8.8
  [==[Motori/Interrotti.AKilledProgramsLockIsClearedALiveOnesNever/Server  # GetParam() = 4-byte object <01-00 00-00>]==] 8.8
  [==[Motori/ConcorrenzaVuoti.AProgramKilledInsideTheRebuildLeavesTheLinesWhole/SQLite  # GetParam() = 4-byte object <00-00 00-00>]==] 8.8
  [==[TestataQt.EachPageInFrontHasItsPicture]==] 8.7
  [==[SalvaQt.AHugeDepositIsRefusedOnSQLite]==] 8.7
  [==[1920x1080.ImpaginazioneQt.TheLinesOpenedAgainAtTheSameSize]==] 8.6
  [==[StatoCambiatoQt.BackAtTheFrontTheHeaderShowsTheDdtPrintedOnTheServer]==] 8.6
  [==[ChiaveListaCancellaQt.TheListClosedWithItsOwnChiudiOpensAgainOnTheServer]==] 8.6
  [==[1280x800.ImpaginazioneMessaggi.EveryMessageOfTheProgramShowsWholeFirstQuarter]==] 40.0
  [==[1280x800.ImpaginazioneMessaggi.EveryMessageOfTheProgramShowsWholeSecondQuarter]==] 40.0
  [==[1280x800.ImpaginazioneMessaggi.EveryMessageOfTheProgramShowsWholeThirdQuarter]==] 40.0
  [==[1280x800.ImpaginazioneMessaggi.EveryMessageOfTheProgramShowsWholeFourthQuarter]==] 40.0
  [==[TaglioStampa.TheFirstPrintWithItsPostingTheNetworkStayingDown]==] 8.6
  [==[SalvaQt.AnUnknownVatCodeIsNotSavedOnSQLite]==] 8.5
  [==[InserimentoQt.OnANewDdtALineInsertedAfterTheLotWindowStaysInTheMiddle]==] 8.5
  [==[DicIntenti.OnlyANumberOtherThanTheStoredOneAddsTheDdtsTotal]==] 8.5
  [==[1920x1080.ImpaginazioneQt.TheLinesOfAPrintedDdtAtEveryOpening]==] 8.5
  [==[Motori/CopieProcessi.AProgramKilledInsideItsCommitLeavesTheCommittedLinesWhole/Server  # GetParam() = 4-byte object <01-00 00-00>]==] 8.5
  [==[ChiaveListaCancellaQt.ZeroAfterAFruitlessSearchStartsANewDdtOnTheServer]==] 8.4
  [==[Scenario.TheListPrintedTwiceFromOneShowingOfItsDialog]==] 8.4
  [==[Decod.TheContractMarkCountsBlankAndNullLineContractsAsNone]==] 8.4
  [==[Motori/StampaMovimento.PrintProgramsTakingTheSameDdtsAtOncePrintEachOnce/SQLite  # GetParam() = 4-byte object <00-00 00-00>]==] 8.4
  [==[1920x1080.ImpaginazioneMessaggi.EveryMessageOfTheProgramShowsWholeFirstQuarter]==] 40.0
  [==[1920x1080.ImpaginazioneMessaggi.EveryMessageOfTheProgramShowsWholeSecondQuarter]==] 40.0
  [==[1920x1080.ImpaginazioneMessaggi.EveryMessageOfTheProgramShowsWholeThirdQuarter]==] 40.0
  [==[1920x1080.ImpaginazioneMessaggi.EveryMessageOfTheProgramShowsWholeFourthQuarter]==] 40.0
  [==[InserimentoQt.ALinePastedOnAnEcoFeeRowGoesBelowIt]==] 8.3
  [==[ProtezioniQtServer.ARowClickedDuringANewLineIsShownOnThePanel]==] 8.3
  [==[Scenario.ANewDdtMadeInTheWindowsIsPrintedAsTheHeaderShowsIt]==] 8.3
  [==[SalvaQt.AnUnknownVatCodeIsNotSavedOnTheServer]==] 8.3
  [==[SvuotataQt.AfterADeleteTheHeaderShowsNothingOfTheDeletedDdt]==] 8.3
  [==[ChiaveListaCancellaQt.TheListClosedWithItsOwnChiudiOpensAgainFromTheHeadersKey]==] 8.2
  [==[Cliente.ABarredClassIsSaidAndMarkedNotBlocked]==] 8.2
  [==[Motori/ConcorrenzaVuoti.WhileAnotherProgramHoldsTheDdtTheCommandIsRefusedAndWritesNothing/SQLite  # GetParam() = 4-byte object <00-00 00-00>]==] 8.0
  [==[Motori/PartLottiProcessi.AProgramKilledInASplitLeavesTheWorkingLinesAsTheyWere/Server  # GetParam() = 4-byte object <01-00 00-00>]==] 7.9
  [==[SpeseDocQt.TheRowsOfTheDemoDdtWithARowTyped]==] 7.9
  [==[RigheQt.TheFirstPageWithEveryOptionalFieldShown]==] 7.8
  [==[NuovoQt.ANewDdtShowsTheCustomerTypedAndWhatItBrought]==] 7.7
  [==[ImpaginazioneQt.TheHeaderAndItsLinesLookTheSameAtEveryOpening]==] 7.7
  [==[StatoCambiatoQt.AltVAfterThePrintLeavesTheKeyReadyOnTheServer]==] 7.7
  [==[MatrFormQt.TheChooserTakesTheRowClickedOrEntered]==] 7.7
  [==[Motori/RipristinoTenuto.HeldProgressivesGivenUpLeaveTheRowWholeAndTheDdtPrinted/Server  # GetParam() = 4-byte object <01-00 00-00>]==] 7.6
  [==[GuastiDisco.HeaderSaveEio]==] 7.6
  [==[AiutiQt.TheLanguageNoteDialogOverTheLines]==] 7.6
  [==[MatrArtQt.ASoldSerialWithALaterMovement]==] 7.5
  [==[1920x1080.ImpaginazioneQt.TheHeaderOnEachPage]==] 7.5
  [==[RigheQt.AGridLeftOnItsLastColumnsOpensAgainOnItsFirst]==] 7.5
  [==[AiutiQt.TheStockLabelsHoldALongFigureAndTheWarning]==] 7.5
  [==[Chiudi.TheCommitDecisionTable]==] 7.5
  [==[ProtezioniQtServer.TheLinesDoNotCloseUnderTheirLevelList]==] 7.5
  [==[SalvaQt.AnUnknownCarrierIsNotSavedOnTheServer]==] 7.5
  [==[Motori/Interrotti.ABadDdtOrNoLocksAreSaidPlainly/SQLite  # GetParam() = 4-byte object <00-00 00-00>]==] 7.4
  [==[Cliente.TheNoteWarningFollowsTheSetting]==] 7.4
  [==[Motori/ArticoloProcessi.AnArticleIsShownWithItsCommittedValuesWhileAnotherProgramWritesIt/SQLite  # GetParam() = 4-byte object <00-00 00-00>]==] 7.4
  [==[AiutiQt.TheAccrualDialogOfTheLineShown]==] 7.3
  [==[Motori/ConcorrenzaBlocchi.EightProgramsNumberingTogetherLoseAndRepeatNothing/SQLite  # GetParam() = 4-byte object <00-00 00-00>]==] 7.3
  [==[MatriceQt.TwentyRowsWithTheirScrollBar]==] 7.3
  [==[Motori/ConcorrenzaTestata.AnUpdateAnsweredAndADdtPrintedMeanwhile/SQLite  # GetParam() = 4-byte object <00-00 00-00>]==] 7.2
  [==[FinestraAiutoQt.TheLookUpIsARealWindowSearchedAsTheUserTypes]==] 7.2
  [==[1920x1080.ImpaginazioneFinestre.TheTraceabilityWithTheLotSelectionAndTheSupplierLots]==] 7.1
  [==[MovTraccQt.TheUnitsShowAWholeAccount]==] 7.1
  [==[SpeseDocQt.TheHeaderStoresTheNewTotalsWhenTheExpensesClose]==] 7.1
  [==[GuastiServerQt.EachFaultOfTheServerIsToldInTheWindowAndTheActionDoneAgain]==] 7.0
  [==[ChiaveQt.TheDocumentCommandsAreOffOnTheScreenUntilADdtIsShown]==] 7.1
  [==[Motori/Interrotti.ABadDdtOrNoLocksAreSaidPlainly/Server  # GetParam() = 4-byte object <01-00 00-00>]==] 7.0
  [==[ImpaginazioneMessaggi.EveryMessageOfTheProgramShowsWholeFirstQuarter]==] 40.0
  [==[ImpaginazioneMessaggi.EveryMessageOfTheProgramShowsWholeSecondQuarter]==] 40.0
  [==[ImpaginazioneMessaggi.EveryMessageOfTheProgramShowsWholeThirdQuarter]==] 40.0
  [==[ImpaginazioneMessaggi.EveryMessageOfTheProgramShowsWholeFourthQuarter]==] 40.0
  [==[MatriceQt.TheMatrixOfALineOfMaglia]==] 7.0
  [==[Motori/PropagaProcessi.AProgramKilledInsideTheAfterSaveChainLeavesTheRowsWhole/SQLite  # GetParam() = 4-byte object <00-00 00-00>]==] 7.0
  [==[ImpaginazioneFinestre.TheBatchLotSplitAndThePairsLoaded]==] 6.9
  [==[ListaQt.DemoDdtsListedWithTheirCriteria]==] 6.9
  [==[Motori/Interrotti.OnlyWhatCanBeVerifiedIsCleared/SQLite  # GetParam() = 4-byte object <00-00 00-00>]==] 6.8
  [==[ImpaginazioneFinestre.TheTraceabilityWithTheLotSelectionAndTheSupplierLots]==] 6.8
  [==[Motori/PropagaProcessi.AProgramKilledInsideTheAfterSaveChainLeavesTheRowsWhole/Server  # GetParam() = 4-byte object <01-00 00-00>]==] 6.8
  [==[ChiaveListaCancellaQt.ADdtInUseIsRefusedAtAltCBeforeAnyQuestionByItsName]==] 6.8
  [==[ProtezioniQt.AnUnknownArticleTypedOverAStoredLineIsNeverSaved]==] 6.8
  [==[Motori/PartLottiProcessi.AProgramKilledInASplitLeavesTheWorkingLinesAsTheyWere/SQLite  # GetParam() = 4-byte object <00-00 00-00>]==] 6.8
  [==[SalvaQt.AnUnknownCarrierIsNotSavedOnSQLite]==] 6.8
  [==[ImpaginazioneQt.TheLinesOnEachPage]==] 6.7
  [==[ProtezioniQt.ARowClickedDuringANewLineIsShownOnThePanel]==] 6.7
  [==[Motori/TraccProcessi.AProgramKilledInARowSaveLeavesNoRowNoLotAndNoState/Server  # GetParam() = 4-byte object <01-00 00-00>]==] 6.7
  [==[LivelliQt.ARefusedPriceFeedsNoAmountUntilItIsMended]==] 6.7
  [==[Motori/CopieProcessi.TwoProgramsCommitTwoDdtsInTurnsAndAThirdIsRefused/Server  # GetParam() = 4-byte object <01-00 00-00>]==] 6.7
  [==[ListaGestiQt.TheRowUnderThePointerBecomesCurrentWhenAsked]==] 6.6
  [==[LivelliQt.EntryOfANewRowBeginsAtTheFirstLevelCode]==] 6.6
  [==[ProtezioniQt.TheLinesDoNotCloseUnderTheirLevelList]==] 6.6
  [==[MovTraccQt.TheUnloadWithItsOrigin]==] 6.6
  [==[Motori/CopieProcessi.TwoProgramsCommitTwoDdtsInTurnsAndAThirdIsRefused/SQLite  # GetParam() = 4-byte object <00-00 00-00>]==] 6.6
  [==[SecondoGiornoQt.TheLotsOfANewDdtsFirstLineOpenWithAltZ]==] 6.6
  [==[Propagazione.TheSaveAsksOnlyWhereAChangeCanReachTheLines]==] 6.5
  [==[Livelli/DuplicaServer.TheIsolationLevelIsAskedWhereTheServerTakesIt/LivelloDelServer  # GetParam() = false]==] 6.5
  [==[Motori/Interrotti.TheSuitesOwnLockTableIsCompletedBySchema/SQLite  # GetParam() = 4-byte object <00-00 00-00>]==] 6.5
  [==[1920x1080.ImpaginazioneFinestre.TheLanguageNoteAndTheAccrualOfALine]==] 6.5
  [==[MsgComQt.ShownAsARealWindowAndAnswered]==] 6.5
  [==[StampaDdtProgrammaServer.StampaMakesTheMenuStartThePrintProgramWhichWritesThePdfAndNumbersTheDdt]==] 6.5
  [==[Motori/StampaNuovoDdt.OnlyBoxesWithSomethingInThemAndDiscountsInPercent/Server  # GetParam() = 4-byte object <01-00 00-00>]==] 6.5
  [==[RigheQt.ADescriptiveLineShowsItsOwnPanel]==] 6.4
  [==[1920x1080.ImpaginazioneQt.TheLinesOfALineWithLevels]==] 6.4
  [==[ProtezioniQt.ABadPriceIsRefusedWithItsMessageAndABadDiscountKeptRed]==] 6.4
  [==[RigheDdt.ClosingTheHeaderClosesItsOpenLinesFirst]==] 6.4
  [==[Motori/StampaNuovoDdt.ALongDescriptionStaysInItsColumn/Server  # GetParam() = 4-byte object <01-00 00-00>]==] 6.4
  [==[ImpaginazioneFinestre.TheSerialsOfALineLookTheSameAtEveryOpening]==] 6.4
  [==[IncollaQt.ANamePastedOnTwoLinesIsStoredAsItShowsOnOne]==] 6.4
  [==[1280x800.ImpaginazioneQt.TheHeaderAndItsLinesLookTheSameAtEveryOpening]==] 6.3
  [==[RigheQt.TheFirstOpeningShowsTheLinePanelWhereverTheWindowGoes]==] 6.3
  [==[1920x1080.ImpaginazioneQt.TheLinesWithTheBarcodeSearch]==] 6.2
  [==[Motori/BarraProva.ValuesThatDoNotReadAreRefusedNamingTheField/Server  # GetParam() = 4-byte object <01-00 00-00>]==] 6.2
  [==[RigheQt.ANewLineShowsItsDescriptionAndAccountOnTheGridAtOnce]==] 6.2
  [==[ImpaginazioneQt.TheLinesOfAPrintedDdtAtEveryOpening]==] 6.2
  [==[ListaGestiQt.ADraggedColumnEdgeKeepsItsWidthAndChoosesNothing]==] 6.2
  [==[ChiaveListaCancellaQt.ZeroTypedAfterTheStepAfterAFruitlessSearchStartsANewDdt]==] 6.2
  [==[Motori/Interrotti.TheSuitesOwnLockTableIsCompletedBySchema/Server  # GetParam() = 4-byte object <01-00 00-00>]==] 6.2
  [==[ImpaginazioneFinestre.TheArticleOfASerialAsked]==] 6.2
  [==[ImpaginazioneQt.TheExpensesLookTheSameAtEveryOpening]==] 6.1
  [==[ChiaveQt.ANumberTypedAndConfirmedWithEnterOrTabShowsItsDdt]==] 6.1
  [==[ListaGestiQt.AHeadingClickSortsInsteadOfChoosingTheDdt]==] 6.1
  [==[1920x1080.ImpaginazioneQt.TheListOpenedAgainKeepsItsTitleAndCountsNothingBeforeASearch]==] 6.0
  [==[Motori/Interrotti.OnlyWhatCanBeVerifiedIsCleared/Server  # GetParam() = 4-byte object <01-00 00-00>]==] 6.0
  [==[1920x1080.ImpaginazioneQt.TheLevelPanelOfANewLineOfAnArticleWithLevels]==] 6.0
  [==[ListaFinestra.TheSpreadsheetTakesTheChosenColumnsAndNumbersAsShown]==] 6.0
  [==[1920x1080.ImpaginazioneFinestre.TheListPrintItsPrinterChoiceAndItsPreview]==] 6.0
  [==[GrigliaRigheQt.RowSelectorsSelectRowsThatTheLinePageDeletes]==] 6.0
  [==[StatoCambiatoQt.BackAtTheFrontTheHeaderShowsTheDdtPrintedOnSQLite]==] 6.0
  [==[1920x1080.ImpaginazioneFinestre.TheArticleOfASerialAsked]==] 6.0
  [==[Motori/RipristinoTenuto.HeldProgressivesAreWaitedForAndTheRestoreCompletes/Server  # GetParam() = 4-byte object <01-00 00-00>]==] 6.0
  [==[1920x1080.ImpaginazioneQt.TheList]==] 5.9
  [==[1920x1080.ImpaginazioneFinestre.TheLevelMatrix]==] 5.9
  [==[1920x1080.ImpaginazioneQt.TheLevelPanelOfANewLineWhenTheLinesWereOpenedBefore]==] 5.9
  [==[PagineQt.TheListWindowSearchesFromItsToolbarAndShowsTheRows]==] 5.9
  [==[SecondoGiornoQt.ADragOverTheCellsLeavesTheGridOnItsFirstColumns]==] 5.9
  [==[Livelli/DuplicaServer.TheIsolationLevelIsAskedWhereTheServerTakesIt/AltroLivello  # GetParam() = true]==] 5.9
  [==[RigheQt.ABoxTakesWhatItsColumnHoldsAndARefusalIsAWindow]==] 5.9
  [==[1280x800.ImpaginazioneQt.TheLinesOnEachPage]==] 5.9
  [==[ChiaveListaCancellaQt.ZeroPastedBeforeTheStepAfterAFruitlessSearchStartsANewDdt]==] 5.9
  [==[SecondoGiornoQt.AReturnLineSavesAsOfferedAndABadNumberIsNamed]==] 5.9
  [==[1920x1080.ImpaginazioneQt.TheExpenses]==] 5.9
  [==[Motori/StampaMovimento.APrintProgramKilledInsideItsTransactionLeavesNothingBehind/Server  # GetParam() = 4-byte object <01-00 00-00>]==] 5.8
  [==[Motori/StampaNuovoDdt.ANumberedDdtOfThreeLines/Server  # GetParam() = 4-byte object <01-00 00-00>]==] 5.8
  [==[UscitaMatriceQt.AStoredLinesMatrixEmptiedAndLeftKeepsItsRows]==] 5.8
  [==[ImpaginazioneFinestre.TheLevelMatrix]==] 5.8
  [==[Motori/RipristinoTenuto.HeldProgressivesGivenUpLeaveTheRowWholeAndTheDdtPrinted/SQLite  # GetParam() = 4-byte object <00-00 00-00>]==] 5.8
  [==[Motori/Interrotti.AProgramOfAnotherMachineIsToldByItsServerSession/SQLite  # GetParam() = 4-byte object <00-00 00-00>]==] 5.8
  [==[ImpaginazioneQt.TheLinesOpenedAgainAtTheSameSize]==] 5.8
  [==[StampaDdtProgramma.TheFileSavedForStaDdtIsWrittenAndAFailureKeepsTheRequestAndTellsTheUser]==] 5.8
  [==[Incolla.CopiesThatWouldPassTheLastLineNumberAreRefused]==] 5.7
  [==[Motori/ConcorrenzaVuoti.AProgramKilledInsideTheRebuildLeavesTheLinesWhole/Server  # GetParam() = 4-byte object <01-00 00-00>]==] 5.7
  [==[ImpaginazioneFinestre.TheLevelRowsOfALine]==] 5.7
  [==[VuotiDdt.AQuestionNobodyAnsweredDeletesAndSavesNothing]==] 5.7
  [==[PartLottiQt.TheSplitDialogAndThePairs]==] 5.7
  [==[ProtezioniQtServer.AnUnknownArticleTypedOverAStoredLineIsNeverSaved]==] 5.7
  [==[Motori/ConcorrenzaVuoti.WhileAnotherProgramHoldsTheDdtTheCommandIsRefusedAndWritesNothing/Server  # GetParam() = 4-byte object <01-00 00-00>]==] 5.6
  [==[ImpaginazioneFinestre.ALookUpOfTheHeader]==] 5.6
  [==[Campi.TheContractMarkTellsLinesThatDoNotFollowTheHeader]==] 5.6
  [==[LivelliServer.AConnectionEndedUnderTheEditorIsReportedAndWritesNothingUntilTheServerIsBack]==] 5.6
  [==[Motori/StampaMovimento.PrintProgramsTakingTheSameDdtsAtOncePrintEachOnce/Server  # GetParam() = 4-byte object <01-00 00-00>]==] 5.6
  [==[1280x800.ImpaginazioneQt.TheLevelPanelOfANewLineWhenTheLinesWereOpenedBefore]==] 5.6
  [==[DdtDb.MenuOptionWhereverItStands]==] 5.6
  [==[Motori/DocumentoDdt.TheExportTypePrintsInTheCustomersLanguage/Server  # GetParam() = 4-byte object <01-00 00-00>]==] 5.6
  [==[1920x1080.ImpaginazioneFinestre.TheBatchLotSplitAndThePairsLoaded]==] 5.5
  [==[Motori/ConcorrenzaTestata.AnUpdateAnsweredAndADdtPrintedMeanwhile/Server  # GetParam() = 4-byte object <01-00 00-00>]==] 5.5
  [==[Avvio.AnAnswerOutsideTheListTakesTheDefaultDatabaseIni]==] 5.5
  [==[RigheQt.TheLinesOfDemoDdt3OnTheirFirstAndSecondPage]==] 5.5
  [==[StampaEmailDdtServer.TheQueuedDdtArrivesAtTheCustomerWithThePdfAttached]==] 5.5
  [==[Motori/TraccProcessi.AProgramKilledInARowSaveLeavesNoRowNoLotAndNoState/SQLite  # GetParam() = 4-byte object <00-00 00-00>]==] 5.5
  [==[1920x1080.ImpaginazioneFinestre.TheSerialsOfALineAndTheirSearch]==] 5.5
  [==[StampaEmailDdtServer.TheMailReachesThePreferredAddressWithAccentedSenderAndSubjectIntact]==] 5.5
  [==[1920x1080.ImpaginazioneQt.TheHeaderGridLeavesEmptyWhatADescriptiveLineHasNot]==] 5.5
  [==[LivelliQt.AValidPriceTypedOverARefusedOneClearsTheMark]==] 5.5
  [==[ImpaginazioneFinestre.TheListPrintItsPrinterChoiceAndItsPreview]==] 5.5
  [==[1280x800.ImpaginazioneFinestre.TheSerialsOfALineAndTheirSearch]==] 5.5
  [==[Motori/StampaProgramma.TwoPrintProgramsAtOnceGiveDistinctNumbers/SQLite  # GetParam() = 4-byte object <00-00 00-00>]==] 5.4
  [==[UscitaMatriceQt.ANewLinesMatrixLeftWithoutQuantitiesAsksOnlyItsQuestion]==] 5.4
  [==[1920x1080.ImpaginazioneFinestre.TheLevelRowsOfALine]==] 5.4
  [==[1920x1080.ImpaginazioneQt.TheExpensesLookTheSameAtEveryOpening]==] 5.4
  [==[Motori/ErrAggMovQt.TheNoticeOfAFailedRow/SQLite  # GetParam() = 4-byte object <00-00 00-00>]==] 5.4
  [==[Motori/Interrotti.ALockRecordsTheMachineProcessAndSessionOfItsHolder/SQLite  # GetParam() = 4-byte object <00-00 00-00>]==] 5.4
  [==[StatoCambiatoQt.AltVAfterThePrintLeavesTheKeyReadyOnSQLite]==] 5.3
  [==[RigheDdtServer.ALineInsertedAndALineMovedAreCommittedInTheirNewOrderAndTheHeaderFollows]==] 5.3
  [==[1280x800.ImpaginazioneFinestre.TheTraceabilityWithTheLotSelectionAndTheSupplierLots]==] 5.3
  [==[ImpaginazioneQt.TheLinesWithTheBarcodeSearch]==] 5.3
  [==[1280x800.ImpaginazioneFinestre.TheArticleOfASerialAsked]==] 5.3
  [==[1280x800.ImpaginazioneFinestre.TheBatchLotSplitAndThePairsLoaded]==] 5.3
  [==[CorniceRicordataQt.TheKeyNamesTheWindowManager]==] 5.3
  [==[ImpaginazioneQt.TheLinesOfALineWithLevels]==] 5.3
  [==[StampaEmailDdtServer.TheMailNamesTheDdtItCarriesAndTheFirm]==] 5.3
  [==[1280x800.ImpaginazioneQt.TheHeaderOnEachPage]==] 5.3
  [==[ImpaginazioneFinestre.TheLanguageNoteAndTheAccrualOfALine]==] 5.3
  [==[1920x1080.ImpaginazioneQt.TheListLooksTheSameAfterASearchAndAtEveryOpening]==] 5.2
  [==[1280x800.ImpaginazioneQt.TheList]==] 5.2
  [==[Motori/ConcorrenzaTestata.AProgramKilledInsideTheSaveOfAStoredDdtLeavesHeaderAndLinesAsBefore/Server  # GetParam() = 4-byte object <01-00 00-00>]==] 5.2
  [==[1280x800.ImpaginazioneQt.TheLinesOpenedAgainAtTheSameSize]==] 5.2
  [==[ImpaginazioneQt.TheListLooksTheSameAfterASearchAndAtEveryOpening]==] 5.2
  [==[1280x800.ImpaginazioneQt.TheListOpenedAgainKeepsItsTitleAndCountsNothingBeforeASearch]==] 5.2
  [==[MovTraccQt.ClosingWithoutTheMandatoryLotAsksAReadableQuestion]==] 5.1
  [==[DdtDb.DatabaseFromEnvironmentOrStandardInput]==] 5.1
  [==[1920x1080.ImpaginazioneMessaggi.TheSourcesAreRead]==] 5.1
  [==[Motori/RipristinoProcessi.ARestoreKilledBetweenRowsIsCompletedByASecondOne/Server  # GetParam() = 4-byte object <01-00 00-00>]==] 5.1
  [==[1280x800.ImpaginazioneQt.TheLinesWithTheBarcodeSearch]==] 5.1
  [==[1280x800.ImpaginazioneFinestre.TheLanguageNoteAndTheAccrualOfALine]==] 5.1
  [==[1280x800.ImpaginazioneFinestre.TheLevelMatrix]==] 5.1
  [==[ImpaginazioneQt.TheHeaderOnEachPage]==] 5.1
  [==[MatrFormQt.ASerialTypedIntoTheGridIsSaved]==] 5.1
  [==[QtBackend.ClicksBecomeClickEventsUnlessTheFocusIsRefused]==] 5.1
  [==[ImpaginazioneFinestre.TheMessageTheQuestionAndTheBusyWindow]==] 5.0
  [==[StampaDdtProgramma.AFailureIsShownInThePrintProgramsOwnMessageWindow]==] 5.0
  [==[Motori/StampaNuovoDdt.CodedTransportDataPrintAsTheHeaderShowsThem/Server  # GetParam() = 4-byte object <01-00 00-00>]==] 5.0
  [==[SelLottiQt.TheDuplicationOfASupplierLot]==] 5.0
  [==[1920x1080.ImpaginazioneFinestre.TheSerialsOfALineLookTheSameAtEveryOpening]==] 5.0
  [==[Motori/DocumentoDdt.ThePdfIsTitledByTheDdtsNumberAndDate/Server  # GetParam() = 4-byte object <01-00 00-00>]==] 5.0
  [==[1280x800.ImpaginazioneQt.TheLinesOfAPrintedDdtAtEveryOpening]==] 5.0
  [==[GuastiServer.ALostConnectionIsToldOnceAndTheNextActionConnectsAgain]==] 5.0
  [==[ImpaginazioneQt.TheLevelPanelOfANewLineWhenTheLinesWereOpenedBefore]==] 5.0
  [==[LivelliQt.ARefusedSaveOfANewRowLeavesTheFirstLevelAlone]==] 4.9
  [==[Evasione.TheReturnMovementGoesOnlyWhenEveryRowWasReversed]==] 4.9
  [==[1280x800.ImpaginazioneQt.TheLinesOfALineWithLevels]==] 4.9
  [==[Propagazione.ASameRateValueReValuesNothing]==] 4.9
  [==[1280x800.ImpaginazioneFinestre.TheListPrintItsPrinterChoiceAndItsPreview]==] 4.9
  [==[1280x800.ImpaginazioneFinestre.TheSerialsOfALineLookTheSameAtEveryOpening]==] 4.9
  [==[ImpaginazioneFinestre.TheNoticeOfAMovementRowNotRestored]==] 4.8
  [==[1920x1080.ImpaginazioneFinestre.TheConnectionSplash]==] 4.8
  [==[1280x800.ImpaginazioneFinestre.TheLevelRowsOfALine]==] 4.8
  [==[ImpaginazioneQt.TheLevelPanelOfANewLineOfAnArticleWithLevels]==] 4.8
  [==[DdtDb.UnknownOptionAndMissingArgumentsAreRefusedWithUsage]==] 4.8
  [==[BarraQt.ProgressShowsStep3Of5OnTheBusyWindow]==] 4.8
  [==[StampaEmailDdt.TheMailReachesThePreferredAddressWithAccentedSenderAndSubjectIntact]==] 4.8
  [==[RigheDdtServer.ChangedLinesLeftWithoutSavingLeaveTheCommittedLinesAsTheyWere]==] 4.8
  [==[StatoCambiatoQt.RestoreReadsThePrintedDdtAgainOnSQLite]==] 4.8
  [==[Motori/CancellaInUso.GivesTheInUseMessageAndChangesNothing/Server  # GetParam() = true]==] 4.7
  [==[LivelliServer.AClosingWhoseCleanUpIsHeldKeepsTheEditorOpenAndTheLineAsItWas]==] 4.7
  [==[LivelliQt.TheRowsOfAShirtBySizeAndColour]==] 4.7
  [==[RipristinoDdtServer.RipristinoWhoseSessionTheServerEndsSaysTheDdtStaysPrintedAndWhy]==] 4.7
  [==[MsgComQt.TheButtonEnterPressesIsMarked]==] 4.7
  [==[Documento.TheReturnFromTheLinesRefreshesSavesAndReleasesByItsOutcome]==] 4.7
  [==[ImpaginazioneQt.TheHeaderGridLeavesEmptyWhatADescriptiveLineHasNot]==] 4.7
  [==[SpeseFallite.OnTheServerExpenseRowsHeldByAnotherProgramRollBackTheWholeSave]==] 4.7
  [==[RigheDdtServer.AnArticleFillsTheLineFromItsListAndTheCustomerDiscountAndReadsBackAsTyped]==] 4.7
  [==[LivelliServer.ACreationStoppedHalfWayLeavesTheRowsAsBefore]==] 4.7
  [==[GuastiServer.ATransactionTheLossUndidFailsUntilItIsRolledBackThenWorkGoesOn]==] 4.6
  [==[Motori/CopieProcessi.AProgramKilledInsideItsCommitLeavesTheCommittedLinesWhole/SQLite  # GetParam() = 4-byte object <00-00 00-00>]==] 4.6
  [==[1280x800.ImpaginazioneQt.TheLevelPanelOfANewLineOfAnArticleWithLevels]==] 4.6
  [==[ImpaginazioneQt.TheList]==] 4.6
  [==[StampaDdtProgramma.StampaMakesTheMenuStartThePrintProgramWhichWritesThePdfAndNumbersTheDdt]==] 4.6
  [==[ImpaginazioneFinestre.TheSerialsOfALineAndTheirSearch]==] 4.6
  [==[Colli.PackagesAndWeightOnTheServer]==] 4.6
  [==[StampaQt.ThePdfPrinterAsksWhereToSaveTheList]==] 4.6
  [==[ImpaginazioneFinestre.TheReaderLayouts]==] 4.5
  [==[Motori/StampaNuovoDdt.OnlyBoxesWithSomethingInThemAndDiscountsInPercent/SQLite  # GetParam() = 4-byte object <00-00 00-00>]==] 4.5
  [==[ChiaveQt.OnlyZeroStartsANewDdtNotDoubleZero]==] 4.5
  [==[SelLottiQt.TheSelectionOfTheLotQuantities]==] 4.5
  [==[Motori/DocumentoDdt.ThePdfIsTitledByTheDdtsNumberAndDate/SQLite  # GetParam() = 4-byte object <00-00 00-00>]==] 4.5
  [==[SceltaStamQt.TheWindowWithEachPaneAndTheSavingPanel]==] 4.5
  [==[DemoLivelli.LivelliCreaShowsTheFourByThreeMatrixAndClosingUpdatesTheLine]==] 4.5
  [==[1920x1080.ImpaginazioneFinestre.TheNoticeOfAMovementRowNotRestored]==] 4.5
  [==[StampaQt.TheFontDialogIsTitledForThePrint]==] 4.5
  [==[Motori/Interrotti.ALockRecordsTheMachineProcessAndSessionOfItsHolder/Server  # GetParam() = 4-byte object <01-00 00-00>]==] 4.4
  [==[PagineQt.TheLineWindowSavesATypedRowFromItsToolbar]==] 4.4
  [==[Motori/CancellaInUso.ALockTakenWhileAskingIsToldOnce/Server  # GetParam() = true]==] 4.4
  [==[Motori/StampaMovimento.ADatabaseThatWentAwayIsToldInItalianAndTheNextPrintWorks/Server  # GetParam() = 4-byte object <01-00 00-00>]==] 4.4
  [==[CampiServer.TheVatAndDiscountUpdatesAreUndoneWithTheSavesTransaction]==] 4.4
  [==[BarraQt.RecordFormSavesFromAToolbarClick]==] 4.4
  [==[ImpaginazioneQt.TheHeaderMaximisedWhenItsLoadSaysSo]==] 4.3
  [==[RigheDdt.ChangedLinesLeftWithoutSavingLeaveTheCommittedLinesAsTheyWere]==] 4.3
  [==[Campi.DiscountChainsAndPrefixesAreCheckedOnExit]==] 4.3
  [==[Avvio.AProgramNamedByTextRegistersWithItsName]==] 4.3
  [==[ImpaginazioneFinestre.TheConnectionSplash]==] 4.3
  [==[Colonne/ListaColonne.TheListIsReadAndTheGridOpens/24-byte object <37-DC D2-95 EA-55 00-00 41-DC D2-95 EA-55 00-00 A9-DB D2-95 EA-55 00-00>]==] 4.3
  [==[StampaQt.AfterAPdfTheSameDialogPreviewsTheListAndEscClosesBoth]==] 4.2
  [==[QtBackend.AFormBecomesAWindowWithItsWidgetsInPlace]==] 4.2
  [==[ImpaginazioneQt.TheListOpenedAgainKeepsItsTitleAndCountsNothingBeforeASearch]==] 4.2
  [==[Colonne/ListaColonne.TheListIsReadAndTheGridOpens/24-byte object <EE-DB D2-95 EA-55 00-00 08-DC D2-95 EA-55 00-00 29-DC D2-95 EA-55 00-00>]==] 4.2
  [==[1920x1080.ImpaginazioneFinestre.ALookUpOfTheHeader]==] 4.2
  [==[1920x1080.ImpaginazioneQt.TheHeaderMaximisedWhenItsLoadSaysSo]==] 4.2
  [==[Colonne/ListaColonne.TheListIsReadAndTheGridOpens/24-byte object <47-D9 D2-95 EA-55 00-00 18-D9 D2-95 EA-55 00-00 3B-D9 D2-95 EA-55 00-00>]==] 4.2
  [==[GuastiServer.AfterALossTheProgramsRollbackLeavesNoLevelOpen]==] 4.2
  [==[1280x800.ImpaginazioneQt.TheHeaderGridLeavesEmptyWhatADescriptiveLineHasNot]==] 4.2
  [==[Campi.TheDateOfAStoredDdtCannotMoveItToAnotherYear]==] 4.2
  [==[BarraQt.CaptionlessButtonShowsAThemeIconOrItsLetter]==] 4.2
  [==[1920x1080.ImpaginazioneFinestre.TheMessageTheQuestionAndTheBusyWindow]==] 4.2
  [==[Motori/StampaMovimentoIvato.ThePostingWorksOnTheDatabaseHandedInNotOnTheProgramsHandle/Server  # GetParam() = 4-byte object <01-00 00-00>]==] 4.1
  [==[AttivaSottoMessaggioQt.TheMessageComesAlongAboveTheWindow]==] 4.1
  [==[LivelliServer.ADeletionHeldByAnotherSessionKeepsTheRowAndTheTotals]==] 4.1
  [==[Motori/CancellaInUso.GivesTheInUseMessageAndChangesNothing/SQLite  # GetParam() = false]==] 4.1
  [==[Motori/StampaMovimentoIvato.ANewProgressiveRowHoldsZeroInEveryAmount/Server  # GetParam() = 4-byte object <01-00 00-00>]==] 4.1
  [==[Motori/StampaMovimentoIvato.PricesWithVatPostTheirValuesNetOfVat/Server  # GetParam() = 4-byte object <01-00 00-00>]==] 4.1
  [==[LivelliServer.ARowHeldByAnotherSessionIsRefusedAsLocked]==] 4.1
  [==[Motori/StampaMovimento.APdfThatCannotBeWrittenLeavesTheDdtAsItWas/Server  # GetParam() = 4-byte object <01-00 00-00>]==] 4.1
  [==[Chiusura.TheNoticeIsShownWhileClosingAndTheMainFormGoesLast]==] 4.0
  [==[CampiServer.DocumentCommandsLeaveNoLockAndRespectAnotherUsersLock]==] 4.0
  [==[Motori/SalvaLotto.ALotStoredMeanwhileByAnotherSessionIsUpdated/Server  # GetParam() = 4-byte object <01-00 00-00>]==] 4.0
  [==[EvasioneServer.TheReturnFromTheLinesReleasesTheDdtOnTheServer]==] 4.0
  [==[Avvio.AStartThatOpensTheHeaderEndsWithSuccess]==] 4.0
  [==[1280x800.ImpaginazioneFinestre.TheReaderLayouts]==] 4.0
  [==[Motori/RipristinoTenuto.HeldProgressivesAreWaitedForAndTheRestoreCompletes/SQLite  # GetParam() = 4-byte object <00-00 00-00>]==] 4.0
  [==[MatricoleDdt.GestioneMatricoleStoresWhatFitsQuestionsWhatDoesNotAndRicercaInsertsTwo]==] 4.0
  [==[Comandi.EInvoiceInformationGoesToItsReceiver]==] 4.0
  [==[Abil.TheDefaultsOfANewDdtDecodeWithoutALookUp]==] 3.9
  [==[QtBackend.AScreenshotOfAFormIsWrittenAndNotBlank]==] 3.9
  [==[Casi/CancellaFonteTenuta.IsRefusedWhileTheOrderIsHeldAndRunsOnceItIsLetGo/ServerBlocco  # GetParam() = 8-byte object <01-34 E2-9D 00-00 00-00>]==] 3.9
  [==[Motori/RipristinoProcessi.ARestoreKilledBetweenRowsIsCompletedByASecondOne/SQLite  # GetParam() = 4-byte object <00-00 00-00>]==] 3.9
  [==[Comandi.TheShellToolReachesTheProgramThroughTheSameSocket]==] 3.9
  [==[CompetenzaQt.AMonthlyPeriodAcrossTwoYears]==] 3.9
  [==[StampaEmailDdt.TheMailNamesTheDdtItCarriesAndTheFirm]==] 3.9
  [==[Chiudi.AFaultAtTheCommitStoresNothingAndTheNextTryStoresLinesAndTotalsTogether]==] 3.9
  [==[1280x800.ImpaginazioneQt.TheListLooksTheSameAfterASearchAndAtEveryOpening]==] 3.9
  [==[DdtMsg.WithoutADesktopSaysSoInItsOwnWords]==] 3.9
  [==[StatoCambiato.ACommandTheStoredStateNoLongerAllowsIsRefusedOnTheServer]==] 3.9
  [==[Avvio.ClosingTheHeaderGoesBackToTheMenuAndEndsTheProgram]==] 3.8
  [==[Motori/StampaMovimento.ADdtInUseIsRefusedWithTheLocksMessage/Server  # GetParam() = 4-byte object <01-00 00-00>]==] 3.8
  [==[Cliente.TheAccountKindOfTheDdtRestrictsTheDecode]==] 3.8
  [==[1920x1080.ImpaginazioneQt.TheScreenIsADesktopOne]==] 3.8
  [==[Stampa.AWaitThatTimesOutIsNoSuccess]==] 3.8
  [==[QtBackend.KeysTypedGoThroughTheModelWhichEditsTheText]==] 3.8
  [==[Abil.ThePriceListIsEditableOnlyForListPrices]==] 3.8
  [==[QtBackend.TheCloseBoxAsksTheForm]==] 3.8
  [==[Motori/RipristinoProcessi.TwoProgramsRestoringOneDdtReverseItOnce/Server  # GetParam() = 4-byte object <01-00 00-00>]==] 3.8
  [==[Motori/ConcorrenzaBlocchi.EightProgramsNumberingTogetherLoseAndRepeatNothing/Server  # GetParam() = 4-byte object <01-00 00-00>]==] 3.8
  [==[RigheDdt.ALineInsertedAndALineMovedAreCommittedInTheirNewOrderAndTheHeaderFollows]==] 3.8
  [==[RigheDdt.AnArticleFillsTheLineFromItsListAndTheCustomerDiscountAndReadsBackAsTyped]==] 3.8
  [==[QtBackend.ARightClickOnAToolbarButtonIsAMouseUpOfTheBarWithinThatButton]==] 3.8
  [==[Avvio.AnotherFormNameOrNoneEndsTheProgram]==] 3.8
  [==[Motori/BarraProva.DuplicateKeyIsRetriedWithTheNextNumbersThenGivenUp/Server  # GetParam() = 4-byte object <01-00 00-00>]==] 3.8
  [==[Campi.APriceSourceOtherThanTheListLocksAndEmptiesThePriceList]==] 3.8
  [==[ImpaginazioneQt.TheExpenses]==] 3.8
  [==[Ganci.ADdtPrintedByAnotherProgramMeanwhileIsNotSavedOverIt]==] 3.8
  [==[Motori/DocumentoDdt.ManyLinesMakeSeveralPagesEachWithTheHeader/SQLite  # GetParam() = 4-byte object <00-00 00-00>]==] 3.8
  [==[LivelliServer.ACarryOverStoppedHalfWayLeavesTheOtherRowsAsBefore]==] 3.8
  [==[Casi/CancellaFonteTenuta.IsRefusedWhileTheOrderIsHeldAndRunsOnceItIsLetGo/ServerTransazione  # GetParam() = 8-byte object <01-CC 20-D9 01-00 00-00>]==] 3.8
  [==[Motori/StampaProgramma.TwoPrintProgramsAtOnceGiveDistinctNumbers/Server  # GetParam() = 4-byte object <01-00 00-00>]==] 3.8
  [==[Motori/StampaProgramma.AFirstPrintIsNumberedAfterTheHighestAndAReprintKeepsItsNumber/Server  # GetParam() = 4-byte object <01-00 00-00>]==] 3.7
  [==[Motori/StampaMovimento.APostingReadsTheStockRowsOnceNotOnceARow/SQLite  # GetParam() = 4-byte object <00-00 00-00>]==] 3.7
  [==[Avvio.AnOverlongValueInTheCompanysIniNamesTheFileAndTheKey]==] 3.7
  [==[QtBackend.AModalFormWaitsForItsAnswerWhileTimersRun]==] 3.7
  [==[EvasioneServer.TheReturnMovementGoesWithItsLockOnTheServer]==] 3.7
  [==[Colonne/ListaColonne.TheListIsReadAndTheGridOpens/24-byte object <47-DB D2-95 EA-55 00-00 58-DB D2-95 EA-55 00-00 78-DB D2-95 EA-55 00-00>]==] 3.7
  [==[ScritturaModifica.OnTheServerDiscountVatAndRateInOneSaveReachEverythingOrNothing]==] 3.7
  [==[1280x800.ImpaginazioneQt.TheHeaderMaximisedWhenItsLoadSaysSo]==] 3.7
  [==[MsgComQt.ScrollingTextCentredInsideItsBorder]==] 3.7
  [==[Colonne/ListaColonne.TheListIsReadAndTheGridOpens/24-byte object <F3-D7 D2-95 EA-55 00-00 FE-D7 D2-95 EA-55 00-00 15-D8 D2-95 EA-55 00-00>]==] 3.7
  [==[1280x800.ImpaginazioneFinestre.TheNoticeOfAMovementRowNotRestored]==] 3.7
  [==[1920x1080.ImpaginazioneFinestre.TheReaderLayouts]==] 3.7
  [==[1280x800.ImpaginazioneFinestre.TheConnectionSplash]==] 3.7
  [==[Motori/StampaMovimento.AMailThatFailsSaysTheDdtWasPrintedAndNotSent/Server  # GetParam() = 4-byte object <01-00 00-00>]==] 3.7
  [==[Colonne/ListaColonne.TheListIsReadAndTheGridOpens/24-byte object <1C-D8 D2-95 EA-55 00-00 3B-D0 D2-95 EA-55 00-00 39-D8 D2-95 EA-55 00-00>]==] 3.7
  [==[Chiusura.AnImmediateCheckWithAnotherFormOpenDoesNothing]==] 3.7
  [==[Motori/Interrotti.AProgramOfAnotherMachineIsToldByItsServerSession/Server  # GetParam() = 4-byte object <01-00 00-00>]==] 3.7
  [==[1280x800.ImpaginazioneQt.TheExpensesLookTheSameAtEveryOpening]==] 3.7
  [==[Campi.TheHeaderFollowsTheStateOfTheDdt]==] 3.6
  [==[Chiudi.AnErrorAfterACommitThatWentThroughStillReportsTheCommit]==] 3.6
  [==[1920x1080.ImpaginazioneMessaggi.ALongTextWrapsAndATallOneScrolls]==] 3.6
  [==[Motori/CaricoPartitaMotori.ALineOfAnArticleKeptByLotsWithNeitherBatchNorLotIsAskedAbout/Server  # GetParam() = 4-byte object <01-00 00-00>]==] 3.6
  [==[Aiuti/NoteLingua.TheChosenDescriptionBecomesTheConfiguredNote/CodiceSconosciuto  # GetParam() = 40-byte object <0C-F5 D1-95 EA-55 00-00 1E-F5 D1-95 EA-55 00-00 B8-01 00-00 AE-01 00-00 1E-F5 D1-95 EA-55 00-00 33-E1 D1-95 EA-55 00-00>]==] 3.6
  [==[GuastiServer.ReadingsOpenWhenTheServerWentAwayFailAndNewOnesRead]==] 3.6
  [==[Avvio.TheHeaderNameIsTakenInAnyCaseAndWithBlanks]==] 3.6
  [==[DbMenu.OpensAsASecondConnectionAndReadsTheMemoSlots]==] 3.6
  [==[GuastiServer.WhileTheServerRefusesTheConnectionEveryActionSaysSoAndTheFirstAfterItWorks]==] 3.6
  [==[CodiciNonValidiServer.AnUnknownArticleCodeIsNeverStored]==] 3.6
  [==[Avvio.TheDatabaseIniIsChosenFromTheList]==] 3.6
  [==[Comandi.WhileTheMessageOfACommandWaitsTheMenuIsStillAnswered]==] 3.5
  [==[Campi.TimesAreShownAndCheckedAsHoursAndMinutes]==] 3.5
  [==[CorniceRicordataQt.ADamagedMemoryIsTakenForNone]==] 3.5
  [==[ChiudiServer.LinesStoredWhileTheirWorkingRowsCannotBeEmptiedAreToldStored]==] 3.5
  [==[Aiuti/Dimensioni.TheQuantityAndTheNoteFollowTheDimensions/PrimaLista  # GetParam() = 96-byte object <C8-E8 D1-95 EA-55 00-00 D3-E8 D1-95 EA-55 00-00 7A-E5 D1-95 EA-55 00-00 A9-E7 D1-95 EA-55 00-00 AE-E7 D1-95 EA-55 00-00 33-E1 D1-95 EA-55 00-00 33-E1 D1-95 EA-55 00-00 00-00 00-00 00-40 8F-40 D6-E8 D1-95 EA-55 00-00 CD-CC CC-CC CC-CC ...]==] 3.5
  [==[SceltaStamQt.TheWindowOnARealQueueWithItsTraysAndPapers]==] 3.5
  [==[StampaDdtProgramma.ARequestLeftQueuedFaresAsTheMessageSays]==] 3.5
  [==[LettureServer.ReadsOfAShownDdt]==] 3.5
  [==[Avvio.AnOlderMenuGetsTheProgramNumberAlone]==] 3.5
  [==[Motori/StampaMovimento.ALeftoverClaimOfAProgramThatIsGoneIsTakenOver/SQLite  # GetParam() = 4-byte object <00-00 00-00>]==] 3.5
  [==[Aiuti/Dimensioni.TheQuantityAndTheNoteFollowTheDimensions/TestiComeScritti  # GetParam() = 96-byte object <0F-E8 D1-95 EA-55 00-00 A2-E7 D1-95 EA-55 00-00 7A-E5 D1-95 EA-55 00-00 20-E8 D1-95 EA-55 00-00 26-E8 D1-95 EA-55 00-00 33-E1 D1-95 EA-55 00-00 33-E1 D1-95 EA-55 00-00 00-00 00-00 00-40 8F-40 47-E5 D1-95 EA-55 00-00 0A-D7 A3-70 3D-0A ...]==] 3.5
  [==[Importa.ACancelledPendingEcoFeeLineLeavesNoLinkBehind]==] 3.5
  [==[TestoNonValido.IsRefusedNamingTheFieldOnTheServer]==] 3.5
  [==[Importa.BadRecordsAreNamedAndCanAllBeSkipped]==] 3.5
  [==[Comandi.FineWithTheExpensesOpenAsksAndMayBeRefused]==] 3.5
  [==[Aiuti/Disponibilita.OwnFigureAndTheCountedTotal/ProprioEAsteriscoUnaVolta  # GetParam() = 40-byte object <99-EB D1-95 EA-55 00-00 00-00 00-00 00-00 08-40 00-00 00-00 00-00 00-00 B3-EB D1-95 EA-55 00-00 B9-EB D1-95 EA-55 00-00>]==] 3.4
  [==[ImpaginazioneQt.TheScreenIsADesktopOne]==] 3.4
  [==[Motori/DocumentoDdt.EachDemoDdtCarriesWhatTheLawAsks/Server  # GetParam() = 4-byte object <01-00 00-00>]==] 3.4
  [==[Motori/StampaMovimento.APrintPostsTheMovementAndTheRestoreTakesItAllBack/Server  # GetParam() = 4-byte object <01-00 00-00>]==] 3.4
  [==[MatricoleFile.TheDemoLayoutLoadsTheDrillWithItsSerialAndTheScrews]==] 3.4
  [==[1280x800.ImpaginazioneFinestre.TheMessageTheQuestionAndTheBusyWindow]==] 3.4
  [==[Motori/ConcorrenzaBlocchi.TwoProgramsLockingOneDdtOneGetsItTheOtherIsRefused/Server  # GetParam() = 4-byte object <01-00 00-00>]==] 3.4
  [==[Motori/RipristinoGuasto.TheSessionEndedByTheServerIsToldAndTheDdtStaysPrinted/Server  # GetParam() = 4-byte object <01-00 00-00>]==] 3.4
  [==[Campi.TheOtherCombosWriteTheirCodes]==] 3.4
  [==[Colonne/ListaColonne.TheListIsReadAndTheGridOpens/24-byte object <01-DB D2-95 EA-55 00-00 18-DB D2-95 EA-55 00-00 3B-DB D2-95 EA-55 00-00>]==] 3.4
  [==[1280x800.ImpaginazioneQt.TheScreenIsADesktopOne]==] 3.4
  [==[CampiRiga.PackagesWithOrWithoutDecimals]==] 3.4
  [==[Motori/StampaMovimento.ADatabaseThatWentAwayIsToldInItalianAndTheNextPrintWorks/SQLite  # GetParam() = 4-byte object <00-00 00-00>]==] 3.4
  [==[StampaDdtProgramma.TheEmailSetUpAsTheReadmeSaysReachesTheCustomer]==] 3.4
  [==[Motori/StampaMovimento.AMailThatFailsSaysTheDdtWasPrintedAndNotSent/SQLite  # GetParam() = 4-byte object <00-00 00-00>]==] 3.4
  [==[GuastiServer.ACommitThatMeetsTheLossEndsTheTransactionAndSaysToCheck]==] 3.3
  [==[Colonne/ListaColonne.TheListIsReadAndTheGridOpens/24-byte object <B2-DB D2-95 EA-55 00-00 C0-DB D2-95 EA-55 00-00 DF-DB D2-95 EA-55 00-00>]==] 3.3
  [==[TaglioServer.TheHeadersSave]==] 3.3
  [==[Propagazione.OneSaveCarriesEveryAgreedChangeAndCommitsIt]==] 3.3
  [==[Motori/StampaMovimento.ATransferDdtMovesBothWarehousesAndComesBack/Server  # GetParam() = 4-byte object <01-00 00-00>]==] 3.3
  [==[DecodServer.TheContractMarkAndTheDeclarationOnTheServer]==] 3.3
  [==[Campi.TotalsShownWithTheCurrencysDecimalsAreNoChange]==] 3.3
  [==[Colonne/ListaColonne.TheListIsReadAndTheGridOpens/24-byte object <88-DB D2-95 EA-55 00-00 90-DB D2-95 EA-55 00-00 A9-DB D2-95 EA-55 00-00>]==] 3.3
  [==[Aiuti/Dimensioni.TheQuantityAndTheNoteFollowTheDimensions/LarghezzaMancante  # GetParam() = 96-byte object <FD-E7 D1-95 EA-55 00-00 A2-E7 D1-95 EA-55 00-00 7A-E5 D1-95 EA-55 00-00 A9-E7 D1-95 EA-55 00-00 33-E1 D1-95 EA-55 00-00 33-E1 D1-95 EA-55 00-00 33-E1 D1-95 EA-55 00-00 00-00 00-00 00-40 8F-40 47-E5 D1-95 EA-55 00-00 00-00 00-00 00-00 ...]==] 3.3
  [==[CompetenzaQt.ASupplierWithNoAccrual]==] 3.3
  [==[Importa.TheChooserOffersTheLayoutsAndReadsTheChoice]==] 3.3
  [==[QtBackend.TheProgramLoopEndsWithTheLastForm]==] 3.3
  [==[SelIniQt.ThreeLayoutsTheOneInUseSelected]==] 3.3
  [==[Aiuti/Disponibilita.OwnFigureAndTheCountedTotal/ProprioEsclusoNienteAltrove  # GetParam() = 40-byte object <79-EB D1-95 EA-55 00-00 00-00 00-00 00-00 00-00 00-00 00-00 00-00 00-00 95-EB D1-95 EA-55 00-00 60-EB D1-95 EA-55 00-00>]==] 3.3
  [==[Motori/Lettura.ManyOpenReadingsHoldFewServerSessions/Server  # GetParam() = 4-byte object <01-00 00-00>]==] 3.3
  [==[Motori/StampaProgramma.AQueuedDdtIsPrintedToPdfNumberedAndTakenOffTheQueue/Server  # GetParam() = 4-byte object <01-00 00-00>]==] 3.2
  [==[DbMenu.ARelativeNameIsJoinedToDriveDB]==] 3.2
  [==[StampaQt.TheDialogAndThePreviewOfTheFirstPage]==] 3.2
  [==[QtBackend.ABoundGridShowsTheRecordsOfASQLiteTable]==] 3.2
  [==[1280x800.ImpaginazioneQt.TheExpenses]==] 3.2
  [==[Aiuti/NoteLingua.TheChosenDescriptionBecomesTheConfiguredNote/SottoAltraFine  # GetParam() = 40-byte object <20-F5 D1-95 EA-55 00-00 2F-F5 D1-95 EA-55 00-00 B8-01 00-00 AE-01 00-00 58-E5 D1-95 EA-55 00-00 50-E7 D1-95 EA-55 00-00>]==] 3.2
  [==[Documento.ThePackagesAfterTheLinesFollowTheSetting]==] 3.2
  [==[Importa.CtrlAltRightClickSavesTheSizeOnlyWhenBothKeysAreWritten]==] 3.2
  [==[IndiciTestata.DeclarationSumsAndTheListReadByIndexOnTheServer]==] 3.2
  [==[Motori/StampaProgramma.AClaimedNumberIsSkipped/Server  # GetParam() = 4-byte object <01-00 00-00>]==] 3.2
  [==[ListaFinestra.TheListInASpreadsheetHoldsItsDatesAsDatesAndItsNumbersAsNumbers]==] 3.2
  [==[1280x800.ImpaginazioneFinestre.ALookUpOfTheHeader]==] 3.2
  [==[SpeseProva.OnTheServerTooANewDdtGetsEachCodeOnce]==] 3.2
  [==[QtBackend.ScreenComesFromTheDisplayResolution]==] 3.2
  [==[PartLottiServer.SplitPairsAndSerials]==] 3.2
  [==[FinestraDisabilitataQt.ItsCloseBoxAndToolbarDoNothingAndAClickBringsTheChildBack]==] 3.2
  [==[Importa.F6AppendsTheTypedQuantityAndNote]==] 3.2
  [==[FinestraDisabilitataQt.KeysSentToItRunNothing]==] 3.2
  [==[Campi.TheFooterIsRecomputedFromTheStoredRows]==] 3.2
  [==[VuotiDdt.PackagesAreCountedPerLineRoundedUpAndSummedPerPackagingArticle]==] 3.2
  [==[Motori/LottiMotori.CalcGiacLottoSixSources/PostgreSQL  # GetParam() = true]==] 3.2
  [==[MsgComQt.LongCaptionEndsInDotsKeepingItsAccessKey]==] 3.2
  [==[Comandi.BackToTheMenuWhenTheMenuIsGone]==] 3.2
  [==[ChiudiServer.TheSessionEndedAtTheCommitStoresNothing]==] 3.2
  [==[VoceRiga.TheActiveFieldRunsItsEntryAndExit]==] 3.1
  [==[ChiudiServer.CommitDiscardAndFailedCommit]==] 3.1
  [==[Campi.TheGroupingComboWritesItsCodeByItemData]==] 3.1
  [==[Aiuti/Disponibilita.OwnFigureAndTheCountedTotal/AltroEscluso  # GetParam() = 40-byte object <62-EB D1-95 EA-55 00-00 00-00 00-00 00-00 08-40 00-00 00-00 00-00 10-40 6F-EB D1-95 EA-55 00-00 73-EB D1-95 EA-55 00-00>]==] 3.1
  [==[Motori/StampaNuovoDdt.ANumberedDdtOfThreeLines/SQLite  # GetParam() = 4-byte object <00-00 00-00>]==] 3.1
  [==[Aiuti/NoteLingua.TheChosenDescriptionBecomesTheConfiguredNote/Sotto  # GetParam() = 40-byte object <93-F5 D1-95 EA-55 00-00 02-E6 D1-95 EA-55 00-00 B8-01 00-00 AE-01 00-00 02-E6 D1-95 EA-55 00-00 7E-F5 D1-95 EA-55 00-00>]==] 3.1
  [==[VoceRiga.TheLineKindShowsItsPanelAndItsMandatoryFields]==] 3.1
  [==[ImpaginazioneMessaggi.TheSourcesAreRead]==] 3.1
  [==[Uscita.ANewCodeLeftForTheDescriptionGoesOnToTheLevelsOrTheQuantity]==] 3.1
  [==[Avvio.ACompanyThatDoesNotOpenNamesTheSettingToMend]==] 3.1
  [==[Motori/StampaMovimento.APostingReadsTheStockRowsOnceNotOnceARow/Server  # GetParam() = 4-byte object <01-00 00-00>]==] 3.1
  [==[Motori/StampaMovimento.APrintProgramKilledInsideItsTransactionLeavesNothingBehind/SQLite  # GetParam() = 4-byte object <00-00 00-00>]==] 3.1
  [==[Comandi.WithoutDepositLinesAltZDoesNothing]==] 3.1
  [==[Importa.AnArticleWithLevelsOpensTheLevelEditorBetweenTheLines]==] 3.1
  [==[LivelliServer.ARowRefusedByTheTableIsNotWrittenAndCanBeSavedLater]==] 3.1
  [==[Motori/SalvaLotto.AChangedRowRewritesItsLotWithTheProductionDate/Server  # GetParam() = 4-byte object <01-00 00-00>]==] 3.1
  [==[Comandi.EveryCommandAnswers]==] 3.1
  [==[Comandi.PassaaOpensTheNamedFormAndAnUnknownOneEndsTheProgram]==] 3.1
  [==[Aiuti/Disponibilita.OwnFigureAndTheCountedTotal/TuttiGliAltriEsclusi  # GetParam() = 40-byte object <44-EB D1-95 EA-55 00-00 00-00 00-00 00-00 08-40 00-00 00-00 00-00 10-40 59-EB D1-95 EA-55 00-00 60-EB D1-95 EA-55 00-00>]==] 3.1
  [==[PagineQt.TheListWindowOverManyRowsGrowsAsItScrolls]==] 3.1
  [==[PrimaServer.TheTotalsKeptByDifferenceEqualTheFullCountAfterEverySave]==] 3.0
  [==[Importa.ReorderLinesFollowTheMinimumStock]==] 3.0
  [==[EvasioneServer.AFailedReversalKeepsTheMovementAndReleasesItsLock]==] 3.0
  [==[1280x800.ImpaginazioneMessaggi.AWindowIsNeverNarrowerThanItsText]==] 3.0
  [==[Comandi.ThePrintsEndReachesTheHeader]==] 3.0
  [==[AiutiServer.DecodesAndSearchesOnTheServer]==] 3.0
  [==[MatricoleDdt.F12SplitsALineIntoThreeByBatchAndLotTypedOrPicked]==] 3.0
  [==[Comandi.EachToolbarRowsKeyRunsItsCommandAsItsClickDoes]==] 3.0
  [==[Comandi.RightAfterLoadingTheCommandsOfAShownDdtAreOff]==] 3.0
  [==[DemoLivelli.LivelliListsTheRowsOfTheLineAndClosingUpdatesIt]==] 3.0
  [==[QtBackend.ToolbarButtonsByKey]==] 3.0
  [==[Impostazioni.ReorderFilesNeedAFolder]==] 3.0
  [==[LivelliServer.ANewRowRefusedByTheTableLeavesNothingBehind]==] 3.0
  [==[Livelli.LevelCodesMatchWhateverTheirCaseOnTheServer]==] 3.0
  [==[Importa.AfterSkipAllNoStoredLineIsEverTouched]==] 3.0
  [==[Numeri.ALineAddedAtTheEndIsReadAgainAloneWithItsComputedColumns]==] 3.0
  [==[Motori/LottiMotori.GiacenzeArticoloAgreesWithCalcGiacLotto/PostgreSQL  # GetParam() = true]==] 3.0
  [==[MotoreOdbc.EveryKindOfFieldRoundTrips]==] 3.0
  [==[StampaEmailDdtServer.ACustomersAddressThatIsNotOneAddressIsRefusedNamingTheAccount]==] 3.0
)
while(_costi)
  list(POP_FRONT _costi _nome _costo)
  set_tests_properties("${_nome}" PROPERTIES COST ${_costo})
endwhile()
