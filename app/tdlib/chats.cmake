# Chats and their kinds, users and contacts, membership tests and file downloads.
kelm_sources(
  chat_kind.h chat_kind.cpp
  chat_membership.h chat_membership.cpp chat_membership_query.cpp
  chat_summary.h
  td_parse_chat.h td_parse_chat.cpp
  td_file_progress.h td_file_progress.cpp
  td_file_center.h td_file_center.cpp
  td_parse_user.h td_parse_user.cpp td_parse_last_seen.cpp td_parse_phone.cpp
  contact.h contact.cpp
  current_user.h current_user.cpp
)
# Debian's libphonenumber ships neither a CMake package nor a pkg-config file.
find_library(KELM_PHONENUMBER_LIB phonenumber REQUIRED)
find_library(KELM_PROTOBUF_LIB protobuf REQUIRED)
kelm_app_libraries(${KELM_PHONENUMBER_LIB} ${KELM_PROTOBUF_LIB})
