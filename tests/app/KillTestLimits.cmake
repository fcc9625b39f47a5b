# Read by ctest after the discovered tests of test_app: the kill test starts the
# executable 200 times, so it has a label of its own (`ctest -L kill` runs it,
# `-LE kill` leaves it out) and a time limit that fits an unoptimised build too
# (where it runs only with GF_KILL_TEST=1).
set_tests_properties(KillTest.SigkillAtAnyMomentLosesNoReportedWinAndTearsNoFile PROPERTIES LABELS kill TIMEOUT 1200)
