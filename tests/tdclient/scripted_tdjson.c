/* A scripted library with libtdjson's C functions: it records every request and returns on
   td_receive whatever the test queued with scripted_push, in order. */
#include <pthread.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

#define EXPORT __attribute__((visibility("default")))

/* One text with its client id; queued replies leave client at zero, and recorded requests fill it
   in. */
typedef struct Node {
    char* text;
    int32_t client;
    struct Node* next;
} Node;

/* One mutex guards the queue, the log, the client counter and the execute reply; ready is
   signalled when scripted_push queues a reply. */
static pthread_mutex_t lock = PTHREAD_MUTEX_INITIALIZER;
static pthread_cond_t ready = PTHREAD_COND_INITIALIZER;
static Node* queue_head;
static Node* queue_tail;
static Node** sent;
static int sent_count;
static int sent_capacity;
static int32_t next_client;
/* Owns the text td_receive returned last; it stays valid until a later td_receive returns another. */
static char* last_received;
static const char* execute_reply = "{\"@type\":\"error\",\"code\":400,\"message\":\"Function can't be executed synchronously\"}";
/* Null means the default error reply; an empty string makes td_execute return null. */
static char* execute_custom;

static void append_sent(int32_t client, const char* text)
{
    if (sent_count == sent_capacity) {
        /* The log array grows from 0 to 64 entries, then doubles: 128, 256 and so on. */
        sent_capacity = sent_capacity ? sent_capacity * 2 : 64;
        sent = realloc(sent, sizeof(Node*) * (size_t)sent_capacity);
    }
    Node* n = calloc(1, sizeof(Node));
    n->text = strdup(text);
    n->client = client;
    sent[sent_count++] = n;
}

EXPORT int32_t td_create_client_id(void)
{
    pthread_mutex_lock(&lock);
    /* Ids start at 1 and only grow; scripted_reset does not restart them. */
    int32_t id = ++next_client;
    pthread_mutex_unlock(&lock);
    return id;
}

EXPORT void scripted_push(const char* text);

EXPORT void td_send(int32_t client_id, const char* request)
{
    pthread_mutex_lock(&lock);
    append_sent(client_id, request);
    pthread_mutex_unlock(&lock);
    /* TDLib answers the client's shutdown wake-up at once; so does this library. */
    if (strstr(request, "\"@extra\":\"kelm_shutdown\"")) {
        /* Called after unlocking, because scripted_push takes the same lock and a default pthread
           mutex cannot be locked twice by one thread. */
        scripted_push("{\"@type\":\"optionValueString\",\"value\":\"x\",\"@extra\":\"kelm_shutdown\"}");
    }
}

EXPORT const char* td_receive(double timeout)
{
    struct timespec until;
    /* The deadline is absolute on CLOCK_REALTIME, the clock pthread_cond_timedwait measures by
       default. For a timeout of 1.5, one second and 500000000 ns are added, and a second is
       carried when tv_nsec passes a billion. */
    clock_gettime(CLOCK_REALTIME, &until);
    long nanos = (long)(timeout * 1e9);
    until.tv_sec += nanos / 1000000000L;
    until.tv_nsec += nanos % 1000000000L;
    if (until.tv_nsec >= 1000000000L) {
        until.tv_sec += 1;
        until.tv_nsec -= 1000000000L;
    }
    pthread_mutex_lock(&lock);
    /* The loop absorbs spurious wake-ups; a timeout or error breaks out with the queue possibly
       still empty, and null is returned. */
    while (queue_head == 0) {
        if (pthread_cond_timedwait(&ready, &lock, &until) != 0) {
            break;
        }
    }
    const char* result = 0;
    if (queue_head) {
        Node* n = queue_head;
        queue_head = n->next;
        if (!queue_head) {
            queue_tail = 0;
        }
        /* The previous text is freed only when a new one is handed out, so a null return leaves
           the last text valid. */
        free(last_received);
        last_received = n->text;
        free(n);
        result = last_received;
    }
    pthread_mutex_unlock(&lock);
    return result;
}

EXPORT const char* td_execute(const char* request)
{
    pthread_mutex_lock(&lock);
    /* td_execute requests are logged under client 0. */
    append_sent(0, request);
    const char* reply = execute_custom ? (execute_custom[0] ? execute_custom : 0) : execute_reply;
    pthread_mutex_unlock(&lock);
    return reply;
}

/* Control functions for the tests. */
EXPORT void scripted_push(const char* text)
{
    pthread_mutex_lock(&lock);
    Node* n = calloc(1, sizeof(Node));
    n->text = strdup(text);
    if (queue_tail) {
        queue_tail->next = n;
    } else {
        queue_head = n;
    }
    queue_tail = n;
    pthread_cond_signal(&ready);
    pthread_mutex_unlock(&lock);
}

EXPORT int scripted_sent_count(void)
{
    pthread_mutex_lock(&lock);
    int n = sent_count;
    pthread_mutex_unlock(&lock);
    return n;
}

/* The i-th recorded request (client 0 for td_execute); the text stays valid until scripted_reset. */
EXPORT const char* scripted_sent(int i, int32_t* client)
{
    pthread_mutex_lock(&lock);
    const char* text = 0;
    if (i >= 0 && i < sent_count) {
        text = sent[i]->text;
        if (client) {
            *client = sent[i]->client;
        }
    }
    pthread_mutex_unlock(&lock);
    return text;
}

/* The reply td_execute gives from now on; null restores the default error, "" gives no reply. */
EXPORT void scripted_set_execute_reply(const char* reply)
{
    pthread_mutex_lock(&lock);
    free(execute_custom);
    execute_custom = reply ? strdup(reply) : 0;
    pthread_mutex_unlock(&lock);
}

EXPORT void scripted_reset(void)
{
    pthread_mutex_lock(&lock);
    /* Recorded texts are freed here, so strings from scripted_sent become invalid; the log array
       and its capacity are kept for reuse. */
    for (int i = 0; i < sent_count; ++i) {
        free(sent[i]->text);
        free(sent[i]);
    }
    sent_count = 0;
    while (queue_head) {
        Node* n = queue_head;
        queue_head = n->next;
        free(n->text);
        free(n);
    }
    queue_tail = 0;
    pthread_mutex_unlock(&lock);
}
