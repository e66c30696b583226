# Message value types and the TDParse rules that build them from TDLib objects.
kelm_sources(
  td_file_ref.h
  message_values.h message_values.cpp
  media_attachment.h media_attachment.cpp
  td_parse_media.h td_parse_media.cpp td_parse_media_content.cpp
  td_parse_entities.h td_parse_entities.cpp td_parse_link_preview.cpp
  td_parse_preview.h td_parse_preview.cpp
)
