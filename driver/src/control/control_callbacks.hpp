// The bodies of the control connection's query callbacks, shared by the files that send control
// queries (life cycle, host discovery, schema refresh). A response that is not a RESULT, an error
// and a timeout all defunct the connection, which then reconnects.
#ifndef QOR_CONTROL_CALLBACKS_HPP
#define QOR_CONTROL_CALLBACKS_HPP

#include "control/control_connection.hpp"
#include "protocol/response_message.hpp"
#include "protocol/responses/result_response.hpp"

namespace cass {

template <class T>
void ControlConnection::ControlCallback<T>::on_internal_set(ResponseMessage* response) {
  Response* body = response->response().get();
  if (control_connection_->handle_query_invalid_response(body)) return;
  (control_connection_->*callback_)(data_, static_cast<ResultResponse*>(body));
}

template <class T>
void ControlConnection::ControlCallback<T>::on_internal_error(CassError /*code*/,
                                                              const std::string& /*message*/) {
  control_connection_->defunct_connection();
}

template <class T> void ControlConnection::ControlCallback<T>::on_internal_timeout() {
  control_connection_->defunct_connection();
}

template <class T>
void ControlConnection::ControlMultipleRequestCallback<T>::on_set(const ResponseMap& responses) {
  bool has_error = false;
  for (ResponseMap::const_iterator it = responses.begin(); it != responses.end(); ++it) {
    if (control_connection_->handle_query_invalid_response(it->second.get())) has_error = true;
  }
  if (has_error) return;
  (control_connection_->*callback_)(data_, responses);
}

template <class T>
void ControlConnection::ControlMultipleRequestCallback<T>::on_error(
    CassError /*code*/, const std::string& /*message*/) {
  control_connection_->defunct_connection();
}

template <class T> void ControlConnection::ControlMultipleRequestCallback<T>::on_timeout() {
  control_connection_->defunct_connection();
}

} // namespace cass

#endif
