# cmake -DFOLDER=... -DPROGRAM=... -DSETTINGS=... -P windows_e2e_install.cmake
# A fresh installation for the end-to-end tests of the Windows build: the program, its settings
# file and an empty working folder, so that no run sees what an earlier one wrote.
file(REMOVE_RECURSE ${FOLDER})
file(MAKE_DIRECTORY ${FOLDER}/work)
file(COPY ${PROGRAM} ${SETTINGS} DESTINATION ${FOLDER})
