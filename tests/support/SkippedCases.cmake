# Runs CTest on the skip probe's folder only and checks that its one case, which calls
# GTEST_SKIP, is reported as skipped rather than passed. Called with -DCTEST=… -DPROBE=… (the
# probe's build folder).
execute_process(
  COMMAND ${CTEST} --test-dir ${PROBE} --no-tests=error
  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "CTest failed on the skip probe (status ${status}):\n${out}\n${err}")
endif()
if(NOT out MATCHES "SkipProbe\\.IsReportedAsSkipped[^\n]*\\*\\*\\*Skipped")
  message(FATAL_ERROR "the skipped case was not reported as skipped:\n${out}")
endif()
if(NOT out MATCHES "The following tests did not run:.*SkipProbe\\.IsReportedAsSkipped \\(Skipped\\)")
  message(FATAL_ERROR "the skipped case is missing from the tests that did not run:\n${out}")
endif()
