# cmake -P offline.cmake -DFOLDER=... -DFILES=a,b,... -DTEMPLATE=...: writes FOLDER/service-worker.js,
# which keeps the named files of the folder for offline use, under a cache named after their content;
# then makes the folder and every file named readable by all (0755 and 0644), as a web server
# running as another user must read them, whatever umask or tool made them.
string(REPLACE "," ";" files "${FILES}")
list(SORT files)
set(content "")
set(names "")
set(paths "")
foreach(file ${files})
  file(SHA256 ${FOLDER}/${file} hash)
  string(APPEND content "${file} ${hash}\n")
  string(APPEND names "'${file}', ")
  list(APPEND paths ${FOLDER}/${file})
endforeach()
string(SHA256 version "${content}")
string(SUBSTRING ${version} 0 16 version)
string(REGEX REPLACE ", $" "" files "${names}")
configure_file(${TEMPLATE} ${FOLDER}/service-worker.js @ONLY)
file(CHMOD ${paths} ${FOLDER}/service-worker.js
     PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
file(CHMOD ${FOLDER} PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
     WORLD_READ WORLD_EXECUTE)
