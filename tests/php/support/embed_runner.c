/*
 * Runs PHP scripts in one engine process, each in a request of its own, through the embed SAPI:
 *   qor-php-embed-runner SCRIPT...
 * The tests use it for what lives from one request to the next (the request's Type cache). The
 * engine reads its php.ini as the embed SAPI does; tests point PHPRC at one that loads qor.so
 * and set PHP_INI_SCAN_DIR to nothing. Exits with the last non-zero exit status of a script.
 * Test use only: it is never installed.
 */
#include <sapi/embed/php_embed.h>

#include <stdio.h>

int main(int argc, char** argv) {
  if (argc < 2) {
    fprintf(stderr, "usage: %s SCRIPT...\n", argv[0]);
    return 2;
  }
  char* engine_argv[] = {argv[0], NULL};
  if (php_embed_init(1, engine_argv) == FAILURE) {
    fprintf(stderr, "%s: the engine did not start\n", argv[0]);
    return 1;
  }
  int status = 0;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) {
      php_request_shutdown(NULL);
      if (php_request_startup() == FAILURE) {
        fprintf(stderr, "%s: request %d did not start\n", argv[0], i);
        status = 1;
        break;
      }
    }
    zend_first_try {
      zend_file_handle file;
      zend_stream_init_filename(&file, argv[i]);
      php_execute_script(&file);
      zend_destroy_file_handle(&file);
    }
    zend_end_try();
    if (EG(exit_status) != 0) {
      status = EG(exit_status);
    }
  }
  php_embed_shutdown();
  return status;
}
