kelm_sources(
  td_error.h td_error.cpp
  td_unread_counts.h
  td_broadcast.h
  td_timer_source.h td_timer_source.cpp
  td_receive_worker.h td_receive_worker.cpp
  td_client.h td_client_pending.h td_client.cpp
  td_client_slots.cpp
  td_client_parameters.cpp
  td_client_proxy.cpp
)
