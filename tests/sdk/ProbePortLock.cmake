# Read by ctest after the discovered tests of test_sdk.
set_tests_properties(ProbeTest.TheProbeAsksPort9001 PROPERTIES RESOURCE_LOCK probe_port_9001)
