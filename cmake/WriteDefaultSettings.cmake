# cmake -DFOLDER=dir -DCOMM_SET=1,9600 -DMODSET=1,2,16,1 -P WriteDefaultSettings.cmake
# Writes comm.set and ModSet.set into FOLDER where they are missing, one record
# each ended by CR LF as the settings files are; a file that is there is never
# touched.
foreach(_pair "comm.set=COMM_SET" "ModSet.set=MODSET")
  string(REPLACE "=" ";" _pair "${_pair}")
  list(GET _pair 0 _name)
  list(GET _pair 1 _var)
  if(NOT EXISTS "${FOLDER}/${_name}")
    file(WRITE "${FOLDER}/${_name}" "${${_var}}\r\n")
  endif()
endforeach()
