// stdout_bytes.js -- standard output to the page byte for byte, flushed when the C library
// flushes (once per frame step and after each key), partial lines included.
//
// Replaces the C library's write for the web build: without a file system Emscripten
// would hand the page whole lines only, so a trace that ends without a line end would
// wait for the next one. Standard error goes to the browser's console.
mergeInto(LibraryManager.library, {
  fd_write: function(fd, iov, iovcnt, pnum) {
    var written = 0;
    for (var i = 0; i < iovcnt; i++) {
      var ptr = HEAP32[(iov + i * 8) >> 2];
      var len = HEAP32[(iov + i * 8 + 4) >> 2];
      if (len > 0) {
        var bytes = HEAPU8.subarray(ptr, ptr + len);
        if (fd === 1 && Module['korvexStdout']) {
          Module['korvexStdout'](bytes);
        } else {
          err(UTF8ArrayToString(bytes, 0, len));
        }
      }
      written += len;
    }
    HEAP32[pnum >> 2] = written;
    return 0;
  },
});
