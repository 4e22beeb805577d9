/* A preload for tests of thread start-up failure: reports four processors whatever the host has,
 * and, once armed with shim_arm(n) (through ctypes), makes the n-th pthread_create after arming
 * fail with EAGAIN, as a thread or memory limit would. Build:
 *   cc -shared -fPIC -O1 -o fail_thread_start.so tools/fail_thread_start.c -ldl
 */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <pthread.h>
#include <sched.h>
#include <string.h>

static int fail_at = 0, calls = 0;

void shim_arm(int n) {
  calls = 0;
  fail_at = n;
}

int pthread_create(pthread_t* t, const pthread_attr_t* a, void* (*f)(void*), void* arg) {
  typedef int (*create_fn)(pthread_t*, const pthread_attr_t*, void* (*)(void*), void*);
  static create_fn real;
  if (!real) real = (create_fn)dlsym(RTLD_NEXT, "pthread_create");
  if (fail_at && __atomic_add_fetch(&calls, 1, __ATOMIC_SEQ_CST) == fail_at) return EAGAIN;
  return real(t, a, f, arg);
}

int sched_getaffinity(pid_t pid, size_t size, cpu_set_t* set) {
  (void)pid;
  memset(set, 0, size);
  for (int i = 0; i < 4; ++i) CPU_SET(i, set);
  return 0;
}
