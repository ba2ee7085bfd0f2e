// Qor\Rows: one page of a result, readable by position and by iteration, that fetches the next
// page synchronously or through a future.
#ifndef QOR_PHP_QOR_ROWS_HPP
#define QOR_PHP_QOR_ROWS_HPP

#include "php_driver.hpp"

#include "util/convert.hpp" // php_driver_rows_from_result, which makes the rows of a page
#include "util/ref_box.hpp"

// A page holds statement (a php_driver_paging_source box), session (persistent box) and result
// together, only when more pages follow; a page that holds none is the last page. The next
// result, next rows and next future are cached by the first fetch of the next page.
struct php_driver_rows {
  php_driver_ref_box* statement;
  php_driver_ref_box* session;
  zval rows;      // a list of rows, each an array of column name to value
  zval next_rows; // undefined until made
  php_driver_ref_box* result;
  php_driver_ref_box* next_result;
  zval next_future; // a Qor\FutureRows or Qor\FutureValue, undefined until nextPageAsync
  zend_object std;
};

extern "C" {
extern PHP_DRIVER_API zend_class_entry* php_driver_rows_ce;
}

void php_driver_define_rows();

// Makes a new page in out over another reference to rows (an array). When result says more
// pages follow and statement and session are given, the page takes one more reference to each
// of the three boxes; otherwise it is the last page and takes none.
void php_driver_rows_new(zval* out, zval* rows, php_driver_ref_box* statement,
                         php_driver_ref_box* session, php_driver_ref_box* result);

#endif
