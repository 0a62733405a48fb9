# Copies SOURCE to DESTINATION only when DESTINATION does not exist: a player's roster is never overwritten.
if(NOT EXISTS "${DESTINATION}" AND EXISTS "${SOURCE}")
    file(COPY_FILE "${SOURCE}" "${DESTINATION}")
endif()
