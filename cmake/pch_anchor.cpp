// The one source of the libraries that make the shared precompiled headers
// (cmake/precompiled_headers.cmake); it compiles to nothing.
