#!/usr/bin/env bash
# A Firebird server on 127.0.0.1 for several workstations, and the one the tests use.
# start-test / stop-test: the test server (not yet set up: reports no server).
exit 1
