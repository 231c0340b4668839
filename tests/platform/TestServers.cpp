// The loopback HTTP server of the update tests, compiled into this binary too,
// so that both suites use one server.
#include "update/TestServers.cpp"
