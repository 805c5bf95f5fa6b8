# Copies every SOURCE/*.txt into DESTINATION. A missing or empty SOURCE
# folder copies nothing and is not an error: the samples are optional.
if(NOT IS_DIRECTORY "${SOURCE}")
    return()
endif()
file(GLOB samples LIST_DIRECTORIES false "${SOURCE}/*.txt")
if(samples)
    file(COPY ${samples} DESTINATION "${DESTINATION}")
endif()
