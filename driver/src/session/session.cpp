/*
 * Connects a session to a cluster, routes its requests to IO workers, tracks the cluster's hosts
 * and closes everything down. Application threads change the state under state_mutex_ and post
 * events; the session loop resolves contact points, starts the control connection and asks the
 * workers for pools, whose ready events complete the connect. Requests skip that loop: the
 * submitting thread plans them and puts them straight on a worker's queue. A close and a failed
 * connect share one path: one null queue entry closes the workers, the last of them closes the
 * loop's handles, and the futures are completed after the worker threads are joined.
 */
#include "session/session.hpp"

#include "config/cluster.hpp"
#include "core/c_boundary.hpp"
#include "core/logger.hpp"
#include "protocol/requests/batch_request.hpp"
#include "protocol/requests/prepare_request.hpp"
#include "protocol/requests/statement.hpp"
#include "schema/prepared_schema.hpp"
#include "schema/schema_api.hpp"
#include "session/future.hpp"
#include "session/request_handler.hpp"

#include <cstring>
#include <thread>

namespace cass {

namespace {

// A reverse lookup started for a host that joined, with what is needed to add it afterwards.
struct AddResolveData {
  // Allocated in on_add and freed in on_add_resolve_name; the host reference keeps the host alive
  // while the lookup runs, even if it leaves the snapshot meanwhile.
  AddResolveData(Session* session, const HostPtr& host, bool is_initial_connect)
      : session(session), host(host), is_initial_connect(is_initial_connect) {}
  Session* session;
  HostPtr host;
  bool is_initial_connect;
};

} // namespace

// The session owns no workers, queue or metrics until connect_async runs clear() and init(), so
// methods that can be called before that check for null.
Session::Session()
    : state_(SESSION_STATE_CLOSED), connect_error_code_(CASS_OK), current_host_mark_(true),
      pending_pool_count_(0), pending_workers_count_(0), current_io_worker_(0),
      pending_initial_adds_(0), has_initial_pools_(false), settled_protocol_version_(0),
      close_issued_(false), workers_closing_(false), enqueuing_count_(0) {}

// Issues no close itself: join() waits for the session thread, which has joined the workers in
// on_after_run, so a running session has to be closed first, as cass_session_free does.
Session::~Session() {
  join();
  fail_queued_requests();
  // Workers go before the configuration and metrics they point at.
  io_workers_.clear();
  request_queue_.reset();
}

// ---- connect and close (application threads) ----

void Session::connect_async(const Config& config, const std::string& keyspace,
                            const SharedRefPtr<SessionFuture>& future) {
  // Connects are serialized among themselves; nothing else takes this lock.
  std::lock_guard<std::mutex> connect_lock(connect_mutex_);
  bool is_closed;
  {
    std::lock_guard<std::mutex> lock(state_mutex_);
    is_closed = state() == SESSION_STATE_CLOSED;
  }
  if (!is_closed) {
    future->set_error(CASS_ERROR_LIB_UNABLE_TO_CONNECT, "Already connecting, connected or closed");
    return;
  }

  // A loop thread left from an earlier connect has finished (it may still be completing the
  // close future, whose callback may call into this session, so the state lock is not held); it
  // goes before the workers, loop and queues it used are replaced. The state stays closed
  // meanwhile: a close fails on a closed session and connects wait for connect_lock.
  join();
  // Entries still queued hold a handler reference and an unfinished future, so they are failed
  // before clear() drops the queue.
  fail_queued_requests();

  CassError code = CASS_OK;
  const char* message = nullptr;
  {
    // Held from clear() through run(), so that close_async and get_metrics never see the worker
    // list or metrics half replaced, and a loop thread that wants to report a result waits until
    // the state and future are in place.
    std::lock_guard<std::mutex> lock(state_mutex_);
    clear(config);
    if (init() != 0) {
      code = CASS_ERROR_LIB_UNABLE_TO_INITIALIZE;
      // CONNECT is queued before the loop thread exists, so it is already waiting when the loop
      // starts. If this or init() fails, the state stays closed and a later connect starts again
      // from clear().
      message = "Error initializing session";
    } else if (!send_event_async(SessionEvent(SessionEvent::CONNECT))) {
      code = CASS_ERROR_LIB_UNABLE_TO_CONNECT;
      message = "Unable to enqueue connected event";
    } else {
      state_.store(SESSION_STATE_CONNECTING);
      connect_future_ = future;
      // Set before run(), so that the workers have their keyspace before their threads start.
      if (!keyspace.empty()) set_keyspace(keyspace);
      run();
      if (!is_joinable()) {
        // Nothing will ever run the loop: the connect fails here instead of staying pending.
        state_.store(SESSION_STATE_CLOSED);
        // Dropped here because the future is failed below; a reference left behind could be
        // completed a second time.
        connect_future_.reset();
        code = CASS_ERROR_LIB_UNABLE_TO_CONNECT;
        message = "Unable to start the session thread";
      }
    }
  }
  // Logged after the lock: the log callback is the application's.
  if (code != CASS_OK) {
    future->set_error(code, message);
  } else {
    LOG_DEBUG("Issued connect event");
  }
}

// Brings back the starting state for a new connect. Called with state_mutex_ held and no loop or
// worker thread running, since it replaces objects that those threads use without a lock.
void Session::clear(const Config& config) {
  config_ = config;
  random_.reset();
  // The old workers go before the metrics they point at are replaced on the next line.
  io_workers_.clear();
  metrics_.reset(new Metrics(config_.num_threads_io() + 1));
  load_balancing_policy_.reset(config_.load_balancing_policy());
  speculative_execution_policy_ = config_.speculative_execution_policy()->new_instance();
  connect_future_.reset();
  close_future_.reset();
  connect_error_code_ = CASS_OK;
  connect_error_message_.clear();
  // An empty snapshot rather than null: readers such as hosts() and route() dereference what they
  // load without a check.
  snapshot_.store(std::make_shared<const ClusterSnapshot>());
  request_queue_.reset();
  working_token_map_.reset();
  metadata_.clear();
  control_connection_.clear();
  current_host_mark_ = true;
  pending_pool_count_ = 0;
  pending_workers_count_ = 0;
  pending_initial_adds_ = 0;
  has_initial_pools_ = false;
  current_io_worker_ = 0;
  close_issued_ = false;
  workers_closing_ = false;
  {
    std::lock_guard<std::mutex> lock(versions_mutex_);
    settled_protocol_version_ = 0;
    server_version_ = VersionNumber();
  }
}

// Returns 0 or the first error code. A failure can leave some workers built but not started; they
// stay until the next clear() or the destructor.
int Session::init() {
  int rc = EventThread<SessionEvent>::init(config_.queue_size_event());
  if (rc != 0) return rc;
  // Room for the close entry only.
  request_queue_.reset(new CloseQueue(2));
  rc = request_queue_->init(loop(), this, on_execute);
  if (rc != 0) return rc;
  for (unsigned i = 0; i < config_.num_threads_io(); ++i) {
    IOWorker::Ptr worker(new IOWorker(this));
    rc = worker->init();
    if (rc != 0) return rc;
    io_workers_.push_back(worker);
  }
  return 0;
}

// Closes a connected session at once. With force, a connecting session only moves to CLOSING here,
// and the close entry is queued later by notify_connected or notify_connect_error, whichever ends
// the connect. In the remaining states the future fails immediately.
void Session::close_async(const SharedRefPtr<SessionFuture>& future, bool force) {
  bool is_closable = false;
  bool should_enqueue = false;
  {
    std::lock_guard<std::mutex> lock(state_mutex_);
    State current = state();
    bool wait_for_connect = false;
    if (current == SESSION_STATE_CONNECTED) {
      is_closable = true;
    } else if (force && current == SESSION_STATE_CONNECTING) {
      is_closable = true;
      wait_for_connect = true;
    }
    if (is_closable) {
      state_.store(SESSION_STATE_CLOSING);
      close_future_ = future;
      // Completing this future depends on the session's own loop threads, so it is told which they
      // are. The list is built under the lock because a connect replaces io_workers_.
      future->set_completing_threads(loop_threads());
      if (!wait_for_connect) should_enqueue = claim_close();
    }
  }
  if (!is_closable) {
    future->set_error(CASS_ERROR_LIB_UNABLE_TO_CLOSE, "Already closing or closed");
    return;
  }
  // Done without the lock: enqueue_close may have to wait for the session loop to drain the queue,
  // and that loop takes state_mutex_ in its notify methods.
  if (should_enqueue) enqueue_close();
}

// Each pointer is converted to LoopThread before it becomes void, because a base class may sit at
// another address than the whole object. Without that step the comparison with
// LoopThread::current() could fail.
std::vector<const void*> Session::loop_threads() const {
  std::vector<const void*> threads;
  threads.push_back(static_cast<const LoopThread*>(this));
  for (size_t i = 0; i < io_workers_.size(); ++i) {
    threads.push_back(static_cast<const LoopThread*>(io_workers_[i].get()));
  }
  return threads;
}

// False on an application thread, where no loop thread is current, and on a loop thread of another
// session.
bool Session::is_loop_thread() const {
  const void* current = LoopThread::current();
  if (current == nullptr) return false;
  std::vector<const void*> threads(loop_threads());
  for (size_t i = 0; i < threads.size(); ++i) {
    if (threads[i] == current) return true;
  }
  return false;
}

// Called with state_mutex_ held. Just the first caller after a connect gets true, so a user's
// close and a failing connect together queue one entry; clear() arms it again.
bool Session::claim_close() {
  if (close_issued_) return false;
  close_issued_ = true;
  return true;
}

// A null entry is the close marker that on_execute looks for.
void Session::enqueue_close() {
  while (!request_queue_->enqueue(nullptr)) {
    // The session loop keeps draining the queue.
    std::this_thread::yield();
  }
  LOG_DEBUG("Issued close");
}

// ---- requests (application threads) ----

ResponseFuture::Ptr Session::execute(const Request* request, const Address* preferred_address) {
  // The request's own retry policy comes before the cluster's. Failures are reported through the
  // future, so the caller gets one back even when the session is not connected.
  ResponseFuture::Ptr future(new ResponseFuture());
  RetryPolicy* retry_policy = RetryPolicy::of(*request);
  if (retry_policy == nullptr) retry_policy = config_.retry_policy().get();
  RequestHandler::Ptr handler(new RequestHandler(request, future, retry_policy));
  if (preferred_address != nullptr) handler->set_preferred_address(*preferred_address);
  enqueue_request(handler.get());
  return future;
}

// The text is copied by length, so the buffer needs no terminator and may go after the call. The
// future takes the schema as it is at submission, and a prepare carries no retry policy.
ResponseFuture::Ptr Session::prepare(const char* query, size_t length) {
  std::string text(query, length);
  SharedRefPtr<PrepareRequest> request(new PrepareRequest(text));
  ResponseFuture::Ptr future(
      new ResponseFuture(text, new SnapshotPreparedSchema(schema_snapshot())));
  RequestHandler::Ptr handler(new RequestHandler(request.get(), future, nullptr));
  enqueue_request(handler.get());
  return future;
}

void Session::enqueue_request(RequestHandler* handler) {
  // Holds the handler to the end of the call, since a worker may finish the request and release it
  // before this thread returns from route().
  RequestHandler::Ptr keep(handler);
  // Counted before the state is read, so that a close either is seen here or waits for this
  // enqueue before it shuts the queue's wake-up.
  enqueuing_count_.fetch_add(1);
  // Counting and then reading the state mirrors the close, which changes the state and then reads
  // the count. With the default sequentially consistent order at least one side sees the other; a
  // weaker order could let both miss.
  if (state() != SESSION_STATE_CONNECTED) {
    enqueuing_count_.fetch_sub(1);
    handler->set_error(CASS_ERROR_LIB_NO_HOSTS_AVAILABLE, "Session is not connected");
    return;
  }
  Route result = route(handler);
  // Before any failure is reported: its callback may close the session and wait for the close.
  enqueuing_count_.fetch_sub(1);
  switch (result) {
  // The handler now belongs to the worker's loop thread and must not be touched here again.
  case Route::QUEUED: break;
  case Route::NO_HOST:
    // The plan named no host at all: nothing is busy, there is simply no host to try.
    handler->set_error(CASS_ERROR_LIB_NO_HOSTS_AVAILABLE, "No hosts available");
    break;
  case Route::QUEUES_FULL:
    handler->set_error(CASS_ERROR_LIB_REQUEST_QUEUE_IS_FULL,
                       "The request queue has reached capacity");
    break;
  case Route::HOSTS_BUSY:
    handler->set_error(CASS_ERROR_LIB_NO_HOSTS_AVAILABLE,
                       "All connections on all I/O threads are busy");
    break;
  }
}

// Makes the plans on the submitting thread, then offers the handler to the workers for one host
// after another. The host that is accepted stays the handler's current host, and the worker goes
// on from there in the same plan.
Session::Route Session::route(RequestHandler* handler) {
  // The request keeps the snapshot its plan is made from.
  ClusterSnapshot::Ptr snapshot(snapshot_.load());
  // One copy serves both plans, so they agree on the keyspace even if set_keyspace runs in
  // between.
  std::string current_keyspace(keyspace());
  handler->set_query_plan(
      load_balancing_policy_->new_query_plan(current_keyspace, handler, snapshot->token_map()));
  // Moved only after the plan above has read the token map from it; the local pointer is empty
  // from here on.
  handler->set_cluster_snapshot(std::move(snapshot));
  handler->set_execution_plan(
      speculative_execution_policy_->new_plan(current_keyspace, handler->request()));
  // INT64_MIN stands for a request without a timestamp; another value is kept as it is.
  if (handler->timestamp() == INT64_MIN && config_.timestamp_gen()) {
    handler->set_timestamp(config_.timestamp_gen()->next());
  }

  bool has_host = false;
  bool is_queue_full = false;
  size_t count = io_workers_.size();
  while (handler->next_host()) {
    has_host = true;
    const Address& address = handler->current_host()->address();
    // The index is only a hint for spreading load, so relaxed order is enough and two threads may
    // start at the same worker. With 3 workers and a start of 2 the order is 2, 0, 1; if worker 0
    // accepts, the next request starts at 1. With no workers the inner loop does not run, so there
    // is no modulo by zero.
    size_t start = current_io_worker_.load(std::memory_order_relaxed);
    for (size_t i = 0; i < count; ++i) {
      size_t index = (start + i) % count;
      IOWorker* worker = io_workers_[index].get();
      if (!worker->is_host_available(address)) continue;
      // Set before the hand-over, because the worker may complete the future as soon as execute()
      // has queued the handler.
      handler->future()->set_lender(worker);
      if (worker->execute(handler)) {
        current_io_worker_.store((index + 1) % count, std::memory_order_relaxed);
        return Route::QUEUED;
      }
      // A full queue does not end the search: another worker, or a later host of the plan, may
      // still take the request.
      is_queue_full = true;
    }
  }
  if (!has_host) return Route::NO_HOST;
  // One refusal by a full queue outweighs hosts without an available pool: if host A has no pool
  // and host B's only worker is full, the result is QUEUES_FULL.
  return is_queue_full ? Route::QUEUES_FULL : Route::HOSTS_BUSY;
}

// Both versions are copied under one lock so that they belong together, and the lock is released
// before the metadata is asked. Until the control connection is ready they are 0 and a default
// version.
Metadata::SchemaSnapshot Session::schema_snapshot() const {
  int protocol_version;
  VersionNumber server_version;
  {
    std::lock_guard<std::mutex> lock(versions_mutex_);
    protocol_version = settled_protocol_version_;
    server_version = server_version_;
  }
  return metadata_.schema_snapshot(protocol_version, server_version);
}

int Session::protocol_version() const {
  std::lock_guard<std::mutex> lock(versions_mutex_);
  return settled_protocol_version_;
}

// The state lock keeps clear() from replacing the metrics during the read. Before the first
// connect there are none and the output is all zeros; after a close the old figures stay readable
// until the next connect.
void Session::get_metrics(CassMetrics* output) {
  std::lock_guard<std::mutex> lock(state_mutex_);
  if (metrics_) {
    metrics_->get_metrics(output);
  } else {
    std::memset(output, 0, sizeof(*output));
  }
}

// ---- session loop ----

void Session::on_run() {
  LOG_DEBUG("Creating %u IO worker threads", static_cast<unsigned>(io_workers_.size()));
  for (size_t i = 0; i < io_workers_.size(); ++i) {
    io_workers_[i]->run();
  }
}

// Runs on the session thread once its loop has ended. Joining the workers first means that none of
// their threads is running when the futures are completed.
void Session::on_after_run() {
  for (size_t i = 0; i < io_workers_.size(); ++i) {
    io_workers_[i]->join();
  }
  notify_closed();
}

void Session::on_event(const SessionEvent& event) {
  switch (event.type) {
  case SessionEvent::CONNECT: on_connect_event(); break;
  case SessionEvent::NOTIFY_READY:
    // An initial host with pools adds one count per worker, so 3 such hosts on 4 workers make 12
    // ready events to wait for. An event that arrives at zero is ignored and cannot push the count
    // below it.
    if (pending_pool_count_ > 0) {
      if (--pending_pool_count_ == 0) {
        LOG_DEBUG("Session is connected");
        notify_connected();
      }
      LOG_DEBUG("Session pending pool count %d", pending_pool_count_);
    }
    break;
  case SessionEvent::NOTIFY_KEYSPACE_ERROR:
    notify_connect_error(CASS_ERROR_LIB_UNABLE_TO_SET_KEYSPACE,
                         "Keyspace '" + keyspace() + "' does not exist");
    break;
  case SessionEvent::NOTIFY_WORKER_CLOSED:
    // close_workers set the count to the number of workers; the loop's handles must stay open
    // until the last one reports, as these events arrive through them.
    if (--pending_workers_count_ == 0) {
      LOG_DEBUG("Session is disconnected");
      close_loop_handles();
    }
    break;
  case SessionEvent::NOTIFY_UP: control_connection_.on_up(event.address); break;
  case SessionEvent::NOTIFY_DOWN:
    // One worker lost its pool (one bad connection can do that); while another worker still
    // serves the host it stays up, and the worker that lost it reconnects on its own. The
    // last worker to lose the host sends its own down.
    if (is_served_by_a_worker(event.address)) {
      LOG_DEBUG("Host %s lost a pool but is still served by another IO worker",
                event.address.to_string().c_str());
      break;
    }
    control_connection_.on_down(event.address);
    break;
  default: break;
  }
}

// Literal addresses become hosts at once unless hostnames are wanted, in which case they are added
// when the reverse lookup succeeds. Names are looked up asynchronously, and
// on_contact_points_resolved takes over at the end.
void Session::on_connect_event() {
  if (config_.use_randomized_contact_points()) random_.reset(new Random());

  SessionResolver* multi =
      new SessionResolver(this, on_resolve, on_resolve_name, on_contact_points_resolved);
  // Held while the lookups are being started, so that an early finish does not complete the whole
  // set. When no lookup was needed, the release after the loop is what leads to
  // on_contact_points_resolved.
  multi->inc_ref();
  const ContactPointList& contact_points = config_.contact_points();
  for (ContactPointList::const_iterator it = contact_points.begin(); it != contact_points.end();
       ++it) {
    Address address;
    if (Address::from_string(*it, config_.port(), &address)) {
      if (config_.use_hostname_resolution()) {
        multi->resolve_name(loop(), address, config_.resolve_timeout_ms());
      } else {
        add_host(address);
      }
    } else {
      multi->resolve(loop(), *it, config_.port(), config_.resolve_timeout_ms());
    }
  }
  multi->dec_ref();
}

// A name may stand for several addresses: one that resolves to 3 adds 3 hosts with the same
// hostname. A failed lookup is only logged, since other contact points may still give a host.
void Session::on_resolve(SessionResolver* multi, Resolver* resolver) {
  Session* session = multi->data();
  if (resolver->is_success()) {
    const AddressVec& addresses = resolver->addresses();
    for (AddressVec::const_iterator it = addresses.begin(); it != addresses.end(); ++it) {
      HostPtr host(session->add_host(*it));
      host->set_hostname(resolver->hostname());
    }
  } else if (resolver->is_timed_out()) {
    LOG_ERROR("Timed out attempting to resolve address for %s:%d\n", resolver->hostname().c_str(),
              resolver->port());
  } else {
    LOG_ERROR("Unable to resolve address for %s:%d\n", resolver->hostname().c_str(),
              resolver->port());
  }
}

void Session::on_resolve_name(SessionResolver* multi, NameResolver* resolver) {
  Session* session = multi->data();
  if (resolver->is_success()) {
    HostPtr host(session->add_host(resolver->address()));
    host->set_hostname(resolver->hostname());
  } else if (resolver->is_timed_out()) {
    LOG_ERROR("Timed out attempting to resolve hostname for host %s\n",
              resolver->address().to_string().c_str());
  } else {
    LOG_ERROR("Unable to resolve hostname for host %s\n", resolver->address().to_string().c_str());
  }
}

// Reached after the last lookup, so an empty snapshot here means that no contact point gave a host
// and the connect fails; one host is enough to go on.
void Session::on_contact_points_resolved(SessionResolver* multi) {
  Session* session = multi->data();
  if (session->snapshot_.load()->hosts().empty()) {
    session->notify_connect_error(CASS_ERROR_LIB_NO_HOSTS_AVAILABLE,
                                  "No hosts provided or no hosts resolved");
    return;
  }
  session->control_connection_.connect(session);
}

// ---- hosts ----

HostPtr Session::add_host(const Address& address) {
  // The host gets the opposite of the current mark, so the next purge_hosts drops it unless it has
  // been marked by then. Publishing loads the snapshot, copies it with the change and stores it;
  // two threads doing this at once would lose an update, so changes belong on the session loop.
  LOG_DEBUG("Adding new host: %s", address.to_string().c_str());
  HostPtr host(new Host(address, !current_host_mark_));
  snapshot_.store(snapshot_.load()->with_host(host));
  return host;
}

HostVec Session::hosts() const {
  return snapshot_.load()->host_list();
}

void Session::replace_host(const HostPtr& replacement) {
  snapshot_.store(snapshot_.load()->with_host(replacement));
}

HostPtr Session::get_host(const Address& address) {
  return snapshot_.load()->get_host(address);
}

// Drops the hosts not marked in this round, then flips the mark instead of resetting the hosts.
// With the mark at true, host A marked true stays and host B at false goes; the mark turns false,
// so A counts as unseen until the next round marks it.
void Session::purge_hosts(bool is_initial_connection) {
  // The snapshot taken here stays as it is while hosts are removed from the published one.
  ClusterSnapshot::Ptr snapshot(snapshot_.load());
  for (const auto& entry : snapshot->hosts()) {
    const HostPtr& host = entry.second;
    if (host->mark() == current_host_mark_) continue;
    if (is_initial_connection) {
      LOG_WARN("Unable to reach contact point %s", host->address_text().c_str());
      // Only the snapshot changes on the initial connection: on_control_connection_ready gives the
      // policy and the workers their hosts from it afterwards.
      snapshot_.store(snapshot_.load()->without_host(host->address()));
    } else {
      LOG_WARN("Host %s removed", host->address_text().c_str());
      on_remove(host);
    }
  }
  current_host_mark_ = !current_host_mark_;
}

// Takes ownership of the map. It stays the session's working copy, and a change made to it is not
// seen by requests until publish_token_map runs.
void Session::set_token_map(TokenMap* token_map) {
  working_token_map_.reset(token_map);
  publish_token_map();
}

// Publishes a clone, so that requests reading the published map on other threads are not affected
// when the working map changes. With no working map the snapshot gets a null one.
void Session::publish_token_map() {
  ClusterSnapshot::TokenMapPtr published;
  if (working_token_map_) published = working_token_map_->clone();
  snapshot_.store(snapshot_.load()->with_token_map(std::move(published)));
}

void Session::on_add(const HostPtr& host, bool is_initial_connect) {
  if (config_.use_hostname_resolution() && host->hostname().empty()) {
    NameResolver::resolve(loop(), host->address(),
                          new AddResolveData(this, host, is_initial_connect), on_add_resolve_name,
                          config_.resolve_timeout_ms());
    return;
  }
  internal_on_add(host, is_initial_connect);
}

// A failed lookup still adds the host, without a hostname. Stopping here would leave
// pending_initial_adds_ above zero, and a connect whose hosts are all ignored would never be
// failed.
void Session::on_add_resolve_name(NameResolver* resolver) {
  std::unique_ptr<AddResolveData> data(static_cast<AddResolveData*>(resolver->data()));
  if (resolver->is_success() && !resolver->hostname().empty()) {
    data->host->set_hostname(resolver->hostname());
  }
  data->session->internal_on_add(data->host, data->is_initial_connect);
}

void Session::internal_on_add(const HostPtr& host, bool is_initial_connect) {
  host->set_up();
  // The lookup may end after the close has begun; a pool added then would reach a worker that is
  // already closing.
  if (workers_closing_) return;
  if (load_balancing_policy_->distance(host) != DISTANCE_IGNORE) {
    if (is_initial_connect) {
      // One ready event is expected from each worker. The policy's on_add is left to later hosts,
      // as the initial ones were passed to its init().
      pending_pool_count_ += static_cast<int>(io_workers_.size());
      has_initial_pools_ = true;
    } else {
      load_balancing_policy_->on_add(host);
    }
    for (size_t i = 0; i < io_workers_.size(); ++i) {
      io_workers_[i]->add_pool_async(host, is_initial_connect);
    }
  }
  if (is_initial_connect) {
    // Lowered after the pools are requested, so that has_initial_pools_ is up to date for the
    // check. With 2 ignored hosts the count goes 2, 1, 0 and the second call fails the connect.
    --pending_initial_adds_;
    maybe_fail_ignored_connect();
  }
}

void Session::on_remove(const HostPtr& host) {
  load_balancing_policy_->on_remove(host);
  snapshot_.store(snapshot_.load()->without_host(host->address()));
  if (workers_closing_) return;
  for (size_t i = 0; i < io_workers_.size(); ++i) {
    // The flag cancels reconnection, since the host has left the cluster.
    io_workers_[i]->remove_pool_async(host, true);
  }
}

void Session::on_up(const HostPtr& host) {
  host->set_up();
  // An ignored host is marked up, but the policy is not told and no pools are opened.
  if (load_balancing_policy_->distance(host) == DISTANCE_IGNORE) return;
  load_balancing_policy_->on_up(host);
  if (workers_closing_) return;
  for (size_t i = 0; i < io_workers_.size(); ++i) {
    io_workers_[i]->add_pool_async(host, false);
  }
}

void Session::on_down(const HostPtr& host) {
  host->set_down();
  load_balancing_policy_->on_down(host);
  if (workers_closing_) return;
  // Unless the policy ignores the host, the workers keep trying to reconnect, which is how it can
  // come back.
  bool cancel_reconnect = load_balancing_policy_->distance(host) == DISTANCE_IGNORE;
  for (size_t i = 0; i < io_workers_.size(); ++i) {
    io_workers_[i]->remove_pool_async(host, cancel_reconnect);
  }
}

void Session::on_control_connection_ready() {
  // Ends the control connection's part of the connect. The order matters: the policy is
  // initialized before on_add asks it for distances, and the workers learn the protocol version
  // before pools are requested.
  HostPtr connected_host(control_connection_.connected_host());
  int protocol_version = control_connection_.protocol_version();
  VersionNumber server_version(control_connection_.server_version());
  {
    std::lock_guard<std::mutex> lock(versions_mutex_);
    settled_protocol_version_ = protocol_version;
    server_version_ = server_version;
  }
  ClusterSnapshot::Ptr snapshot(snapshot_.load());
  load_balancing_policy_->init(connected_host, snapshot->hosts(), random_.get());
  load_balancing_policy_->register_handles(loop());
  for (size_t i = 0; i < io_workers_.size(); ++i) {
    io_workers_[i]->set_protocol_version(protocol_version);
  }
  // The snapshot's map stays as it is while hosts are added.
  const HostMap& hosts = snapshot->hosts();
  // Set to the full number before the loop, because on_add can finish a host immediately. Counting
  // up inside the loop would reach zero after the first ignored host and fail the connect too
  // early.
  pending_initial_adds_ = static_cast<int>(hosts.size());
  // With no hosts nothing would ever lower the count, so the check is made directly.
  if (hosts.empty()) maybe_fail_ignored_connect();
  for (HostMap::const_iterator it = hosts.begin(); it != hosts.end(); ++it) {
    on_add(it->second, true);
  }
}

void Session::maybe_fail_ignored_connect() {
  if (pending_initial_adds_ > 0 || has_initial_pools_) return;
  // Every host is ignored by the load-balancing policy: no pool will ever report ready.
  notify_connect_error(CASS_ERROR_LIB_NO_HOSTS_AVAILABLE,
                       "No hosts available: the load-balancing policy ignores every host");
}

void Session::on_control_connection_error(CassError code, const std::string& message) {
  notify_connect_error(code, message);
}

// Uses the snapshot passed in, not the published one, so the plan matches the snapshot its caller
// holds.
QueryPlan* Session::new_query_plan(const RequestHandler* handler, const ClusterSnapshot& snapshot) {
  return load_balancing_policy_->new_query_plan(keyspace(), handler, snapshot.token_map());
}

// ---- completion of connect and close ----

void Session::notify_connected() {
  SharedRefPtr<SessionFuture> connect_future;
  bool should_enqueue = false;
  {
    std::lock_guard<std::mutex> lock(state_mutex_);
    if (state() == SESSION_STATE_CONNECTING) {
      state_.store(SESSION_STATE_CONNECTED);
    } else {
      // The state is no longer CONNECTING when a forced close came in during the connect; that
      // close queued nothing and has waited for this point.
      should_enqueue = claim_close();
    }
    // A connect that already failed is reported with its error once the session has closed.
    if (connect_future_ && connect_error_code_ == CASS_OK) {
      connect_future = connect_future_;
      connect_future_.reset();
    }
  }
  if (should_enqueue) enqueue_close();
  if (connect_future) connect_future->set();
}

// Keeps the first error, since later ones tend to follow from it, and starts the close. The
// connect future is not completed here: notify_closed does it once the threads have stopped.
void Session::notify_connect_error(CassError code, const std::string& message) {
  bool should_enqueue;
  {
    std::lock_guard<std::mutex> lock(state_mutex_);
    if (connect_error_code_ == CASS_OK) {
      connect_error_code_ = code;
      connect_error_message_ = message;
    }
    state_.store(SESSION_STATE_CLOSING);
    should_enqueue = claim_close();
  }
  if (should_enqueue) enqueue_close();
}

// A connect future still present here never succeeded, so it fails with the recorded error, or
// with the default one if a close cut the connect short. The close future is null when a failed
// connect caused the close. Both are taken out under the lock and completed after it.
void Session::notify_closed() {
  SharedRefPtr<SessionFuture> connect_future;
  SharedRefPtr<SessionFuture> close_future;
  CassError code = CASS_ERROR_LIB_UNABLE_TO_CONNECT;
  std::string message = "Session closed while connecting";
  {
    std::lock_guard<std::mutex> lock(state_mutex_);
    state_.store(SESSION_STATE_CLOSED);
    connect_future = connect_future_;
    close_future = close_future_;
    connect_future_.reset();
    close_future_.reset();
    if (connect_error_code_ != CASS_OK) {
      code = connect_error_code_;
      message = connect_error_message_;
    }
  }
  // Their callbacks may call into the session (even connect it again on another thread).
  if (connect_future) connect_future->set_error(code, message);
  if (close_future) close_future->set();
}

// This and the notify methods below only post an event, so worker threads can call them without
// touching the session loop's fields; false means that the event was not queued.
bool Session::notify_ready_async() {
  return send_event_async(SessionEvent(SessionEvent::NOTIFY_READY));
}

bool Session::notify_keyspace_error_async() {
  return send_event_async(SessionEvent(SessionEvent::NOTIFY_KEYSPACE_ERROR));
}

bool Session::notify_worker_closed_async() {
  return send_event_async(SessionEvent(SessionEvent::NOTIFY_WORKER_CLOSED));
}

bool Session::notify_up_async(const Address& address) {
  return send_event_async(SessionEvent(SessionEvent::NOTIFY_UP, address));
}

bool Session::notify_down_async(const Address& address) {
  return send_event_async(SessionEvent(SessionEvent::NOTIFY_DOWN, address));
}

// The worker passed as caller is skipped, so it has to set its own keyspace.
void Session::set_keyspace(const std::string& keyspace, IOWorker* caller) {
  for (size_t i = 0; i < io_workers_.size(); ++i) {
    if (io_workers_[i].get() != caller) io_workers_[i]->set_keyspace(keyspace);
  }
  std::lock_guard<std::mutex> lock(keyspace_mutex_);
  keyspace_ = keyspace;
}

// Returns a copy, so callers need no lock while they use it.
std::string Session::keyspace() const {
  std::lock_guard<std::mutex> lock(keyspace_mutex_);
  return keyspace_;
}

// ---- routing ----

bool Session::is_served_by_a_worker(const Address& address) {
  // Every worker marks a host unavailable when it adds its pool and again when the pool closes,
  // so an available host is one with a pool that serves.
  for (size_t i = 0; i < io_workers_.size(); ++i) {
    if (io_workers_[i]->is_host_available(address)) return true;
  }
  return false;
}

void Session::on_execute(uv_async_t* handle) {
  Session* session = static_cast<Session*>(handle->data);
  bool is_closing = false;
  RequestHandler* entry = nullptr;
  // libuv may merge several wake-ups into one callback, so the queue is drained completely each
  // time; the close is acted on only after that.
  while (session->request_queue_->dequeue(entry)) {
    if (entry == nullptr) {
      is_closing = true;
      continue;
    }
    // Requests never come this way; a handler here is only released.
    entry->dec_ref();
  }
  if (is_closing) session->close_workers();
}

void Session::close_workers() {
  // Guards against a second run, which would reset the worker count. The flag also keeps later
  // host events from sending pool work to the workers.
  if (workers_closing_) return;
  workers_closing_ = true;
  // The state no longer lets requests in; threads that saw the session connected finish routing
  // first, so that their requests sit in the workers' queues before each worker's close entry.
  while (enqueuing_count_.load() > 0)
    std::this_thread::yield();
  // Set before the first close_async, so that each worker's closed event finds the full count.
  pending_workers_count_ = static_cast<int>(io_workers_.size());
  // Without workers no closed event will come, so the loop's handles are closed right away.
  if (io_workers_.empty()) {
    close_loop_handles();
    return;
  }
  for (size_t i = 0; i < io_workers_.size(); ++i) {
    io_workers_[i]->close_async();
  }
}

// The session loop can end only when its handles are closed, which then leads to on_after_run. The
// queue is emptied before its own handle goes.
void Session::close_loop_handles() {
  control_connection_.close();
  fail_queued_requests();
  EventThread<SessionEvent>::close_handles();
  request_queue_->close_handles();
  load_balancing_policy_->close_handles();
}

// Does nothing before the first connect, when there is no queue. Close markers are skipped.
void Session::fail_queued_requests() {
  if (!request_queue_) return;
  RequestHandler* entry = nullptr;
  while (request_queue_->dequeue(entry)) {
    if (entry == nullptr) continue;
    // The queue entry carries a reference of its own. The local pointer takes one before that is
    // released, so the handler lives until set_error has returned.
    RequestHandler::Ptr handler(entry);
    entry->dec_ref();
    handler->set_error(CASS_ERROR_LIB_NO_HOSTS_AVAILABLE, "Session is not connected");
  }
}

} // namespace cass

// ---- C interface ----

using namespace cass;

extern "C" {

CASS_EXPORT CassSession* cass_session_new() {
  QOR_C_BEGIN
  return to_cass_session(new Session());
  QOR_C_END(nullptr)
}

// Forces the close so that a session still connecting is ended too. Freeing null does nothing.
CASS_EXPORT void cass_session_free(CassSession* session) {
  QOR_C_BEGIN
  if (session == nullptr) return;
  Session* s = to_session(session);
  SharedRefPtr<SessionFuture> future(new SessionFuture());
  s->close_async(future, true);
  if (s->is_loop_thread()) {
    // Called from a callback on one of the session's own threads, which must go on running
    // for the close to finish (and which the teardown joins): another thread waits and
    // destroys the session.
    LOG_DEBUG("Session freed on one of its own threads; finishing the teardown on another");
    try {
      // The lambda shares the future and takes over the session pointer, so this call may return
      // before the session is gone.
      std::thread([s, future]() {
        future->wait();
        delete s;
      }).detach();
    } catch (...) {
      LOG_ERROR("Unable to start a thread to finish freeing the session; it is left open");
    }
    return;
  }
  // The result is not checked: on a session that is closed or already closing the future fails at
  // once, and the destructor's join() does the remaining waiting.
  future->wait();
  delete s;
  QOR_C_END()
}

CASS_EXPORT CassFuture* cass_session_connect(CassSession* session, const CassCluster* cluster) {
  QOR_C_BEGIN
  return cass_session_connect_keyspace_n(session, cluster, "", 0);
  QOR_C_END(cass::internal_error_future())
}

// A null keyspace is passed on with length 0, so strlen is not called on it, and the connect goes
// ahead without a keyspace.
CASS_EXPORT CassFuture* cass_session_connect_keyspace(CassSession* session,
                                                      const CassCluster* cluster,
                                                      const char* keyspace) {
  QOR_C_BEGIN
  return cass_session_connect_keyspace_n(session, cluster, keyspace,
                                         keyspace != nullptr ? std::strlen(keyspace) : 0);
  QOR_C_END(cass::internal_error_future())
}

CASS_EXPORT CassFuture* cass_session_connect_keyspace_n(CassSession* session,
                                                        const CassCluster* cluster,
                                                        const char* keyspace,
                                                        size_t keyspace_length) {
  QOR_C_BEGIN
  SharedRefPtr<SessionFuture> future(new SessionFuture());
  // A null keyspace is an error only together with a length above 0.
  if (session == nullptr || cluster == nullptr || (keyspace == nullptr && keyspace_length > 0)) {
    future->set_error(CASS_ERROR_LIB_BAD_PARAMETERS, "Bad parameters");
  } else {
    to_session(session)->connect_async(
        to_cluster(cluster)->config(),
        keyspace != nullptr ? std::string(keyspace, keyspace_length) : std::string(), future);
  }
  // This reference is the C caller's; the local pointer gives up its own on return. The other
  // calls that return a future do the same.
  future->inc_ref();
  return to_cass_future(future.get());
  QOR_C_END(cass::internal_error_future())
}

// Does not force: on a session that is still connecting the returned future fails and the connect
// goes on.
CASS_EXPORT CassFuture* cass_session_close(CassSession* session) {
  QOR_C_BEGIN
  SharedRefPtr<SessionFuture> future(new SessionFuture());
  if (session == nullptr) {
    future->set_error(CASS_ERROR_LIB_BAD_PARAMETERS, "Bad parameters");
  } else {
    to_session(session)->close_async(future, false);
  }
  future->inc_ref();
  return to_cass_future(future.get());
  QOR_C_END(cass::internal_error_future())
}

CASS_EXPORT CassFuture* cass_session_prepare(CassSession* session, const char* query) {
  QOR_C_BEGIN
  return cass_session_prepare_n(session, query, query != nullptr ? std::strlen(query) : 0);
  QOR_C_END(cass::internal_error_future())
}

CASS_EXPORT CassFuture* cass_session_prepare_n(CassSession* session, const char* query,
                                               size_t query_length) {
  // A null query with length 0 is accepted and prepared as empty text; with a greater length it is
  // reported through the future.
  QOR_C_BEGIN
  if (session == nullptr || (query == nullptr && query_length > 0)) {
    ResponseFuture::Ptr future(new ResponseFuture());
    future->set_error(CASS_ERROR_LIB_BAD_PARAMETERS, "Bad parameters");
    future->inc_ref();
    return to_cass_future(future.get());
  }
  ResponseFuture::Ptr future(
      to_session(session)->prepare(query != nullptr ? query : "", query_length));
  future->inc_ref();
  return to_cass_future(future.get());
  QOR_C_END(cass::internal_error_future())
}

// Shared by statements and batches. A null statement or batch arrives as a null request and gives
// a failed future, not a null one.
static CassFuture* execute_request(CassSession* session, const Request* request) {
  if (session == nullptr || request == nullptr) {
    ResponseFuture::Ptr future(new ResponseFuture());
    future->set_error(CASS_ERROR_LIB_BAD_PARAMETERS, "Bad parameters");
    future->inc_ref();
    return to_cass_future(future.get());
  }
  ResponseFuture::Ptr future(to_session(session)->execute(request));
  future->inc_ref();
  return to_cass_future(future.get());
}

// The const_cast is only for the conversion helper; the session receives the request as const.
CASS_EXPORT CassFuture* cass_session_execute(CassSession* session, const CassStatement* statement) {
  QOR_C_BEGIN
  const Request* request =
      statement != nullptr ? to_statement(const_cast<CassStatement*>(statement)) : nullptr;
  return execute_request(session, request);
  QOR_C_END(cass::internal_error_future())
}

CASS_EXPORT CassFuture* cass_session_execute_batch(CassSession* session, const CassBatch* batch) {
  QOR_C_BEGIN
  const Request* request = batch != nullptr ? to_batch(const_cast<CassBatch*>(batch)) : nullptr;
  return execute_request(session, request);
  QOR_C_END(cass::internal_error_future())
}

// The result is built from the schema as it stands at this call; a null session gives null.
CASS_EXPORT const CassSchemaMeta* cass_session_get_schema_meta(const CassSession* session) {
  QOR_C_BEGIN
  if (session == nullptr) return nullptr;
  return new_schema_meta(reinterpret_cast<const Session*>(session)->schema_snapshot());
  QOR_C_END(nullptr)
}

// A null session gives zeros, as does one that has never connected; with a null output there is
// nowhere to write.
CASS_EXPORT void cass_session_get_metrics(const CassSession* session, CassMetrics* output) {
  QOR_C_BEGIN
  if (output == nullptr) return;
  if (session == nullptr) {
    std::memset(output, 0, sizeof(*output));
    return;
  }
  const_cast<Session*>(reinterpret_cast<const Session*>(session))->get_metrics(output);
  QOR_C_END()
}

} // extern "C"
