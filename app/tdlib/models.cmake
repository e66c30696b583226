# Message value types and the TDParse rules that build them from TDLib objects.
kelm_sources(
  td_file_ref.h
  message_values.h message_values.cpp
  media_attachment.h media_attachment.cpp
  td_parse_media.h td_parse_media.cpp td_parse_media_content.cpp
  td_parse_entities.h td_parse_entities.cpp td_parse_link_preview.cpp
  td_parse_preview.h td_parse_preview.cpp
)
kelm_sources(
  rich_message_block.h
  rich_text_builder.h rich_text_builder.cpp
  td_parse_rich.h td_parse_rich_text.cpp td_parse_page_blocks.cpp td_parse_rich_blocks.cpp
  td_parse_markdown.h td_parse_markdown.cpp td_parse_markdown_tables.cpp
  chat_message.h chat_message.cpp
  td_parse_message.h td_parse_message.cpp
)
