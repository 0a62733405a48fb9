# Copies the text file SOURCE to DESTINATION with Windows' CR LF line ends (LF and CR LF alike become
# CR LF), for the Windows folder.
file(READ "${SOURCE}" text)
string(REPLACE "\r\n" "\n" text "${text}")
string(REPLACE "\n" "\r\n" text "${text}")
get_filename_component(folder "${DESTINATION}" DIRECTORY)
file(MAKE_DIRECTORY "${folder}")
file(WRITE "${DESTINATION}" "${text}")
