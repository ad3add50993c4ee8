# Fails when a text of the sources has no English: lupdate brings a copy of the
# shipped .ts up to date with the sources, and lrelease must then find every
# text finished. The shipped .ts is left as it is.
#   -DLUPDATE=... -DLRELEASE=... -DSOURCES=<src folder> -DTS=<shipped .ts> -DWORK=<scratch folder>
file(MAKE_DIRECTORY "${WORK}")
set(copy "${WORK}/vx2810_en.ts")
file(COPY_FILE "${TS}" "${copy}")
execute_process(COMMAND "${LUPDATE}" -no-obsolete -locations none -extensions cpp,h -source-language zh_CN
                        -target-language en "${SOURCES}" -ts "${copy}"
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "lupdate failed:\n${out}${err}")
endif()
message(STATUS "${out}")
execute_process(COMMAND "${LRELEASE}" "${copy}" -qm "${WORK}/vx2810_en.qm"
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
message(STATUS "${out}${err}")
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "lrelease failed")
endif()
if(NOT out MATCHES "Generated ([0-9]+) translation\\(s\\) \\(([0-9]+) finished and ([0-9]+) unfinished\\)")
  message(FATAL_ERROR "lrelease said nothing about its translations")
endif()
if(NOT CMAKE_MATCH_3 EQUAL 0 OR CMAKE_MATCH_1 EQUAL 0)
  message(FATAL_ERROR "${CMAKE_MATCH_3} texts have no English: translate them in ${TS}")
endif()
if(out MATCHES "Ignored ([0-9]+) untranslated")
  message(FATAL_ERROR "${CMAKE_MATCH_1} texts have no English: translate them in ${TS}")
endif()
