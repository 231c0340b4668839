# Folio: the few commands a developer needs. See README.md.
JOBS ?= $(shell nproc)
BUILD ?= build
CMAKE_FLAGS ?= -DCMAKE_BUILD_TYPE=RelWithDebInfo
export CCACHE_DIR ?= $(HOME)/.cache/ccache
# Paths inside the tree are hashed relative to it, and not the build folder, so every
# checkout shares the cache.
export CCACHE_BASEDIR ?= $(CURDIR)
export CCACHE_NOHASHDIR ?= 1

.PHONY: all deps run test check bench sanitize abuse fuzz format format-check tidy clean

all: deps
	cmake -S . -B $(BUILD) -G Ninja $(CMAKE_FLAGS) >/dev/null
	cmake --build $(BUILD) -j $(JOBS)

deps:
	@scripts/install-deps

run: all
	$(BUILD)/bin/folio $(ARGS)

test: all check
	cd $(BUILD) && { ctest --output-on-failure -j $(JOBS) --timeout 300 $(CTEST_ARGS); status=$$?; \
		$(CURDIR)/scripts/skip-reasons .; exit $$status; }

# Static checks: format and the include layering.
check:
	@scripts/check-format
	@python3 scripts/check-layers.py

bench: all
	$(BUILD)/bin/folio-bench --benchmark_min_time=0.2 $(BENCH_ARGS)

# Address and undefined-behaviour sanitizers over every test, then the thread
# sanitizer over the tests whose names mark them as threaded (only their binaries
# are built for it). Both trees copy the content the normal build packed.
# The play tests in a real window pace themselves on the wall clock, which a
# sanitized build is too slow for; the in-process tests cover the same code.
SANITIZE_FLAGS = -DCMAKE_BUILD_TYPE=Debug -DFOLIO_PACKED_RES=$(abspath $(BUILD))/res
ASAN_ENV = ASAN_OPTIONS=detect_leaks=1 LSAN_OPTIONS=suppressions=$(CURDIR)/scripts/lsan.supp \
	UBSAN_OPTIONS=print_stacktrace=1
sanitize: all
	cmake -S . -B build-asan -G Ninja $(SANITIZE_FLAGS) -DFOLIO_SANITIZE=address >/dev/null
	cmake --build build-asan -j $(JOBS)
	cd build-asan && $(ASAN_ENV) ctest --output-on-failure -j $(JOBS) --timeout 600 -E '^Play\.'
	cmake -S . -B build-tsan -G Ninja $(SANITIZE_FLAGS) -DFOLIO_SANITIZE=thread >/dev/null
	cmake --build build-tsan -j $(JOBS) --target $(shell scripts/thread-test-targets)
	cd build-tsan && TSAN_OPTIONS=halt_on_error=1 ctest --output-on-failure -j $(JOBS) --timeout 600 -R 'Thread'

# clang-tidy (checks in .clang-tidy) over the compile database. TIDY_DIRS narrows it to folders,
# sources and the headers in them alike: make tidy TIDY_DIRS="src/core src/data". The build's
# -Werror is lifted so that compiler warnings pass the same folder filter as the checks.
TIDY_DIRS ?= src tests bench
TIDY_REGEX = $(CURDIR)/($(subst $(eval) ,|,$(strip $(TIDY_DIRS))))/
tidy: deps
	cmake -S . -B $(BUILD) -G Ninja $(CMAKE_FLAGS) >/dev/null
	run-clang-tidy -p $(BUILD) -j $(JOBS) -quiet -extra-arg=-Wno-error -header-filter='$(TIDY_REGEX)' '$(TIDY_REGEX)'

# The long runs under the address and undefined-behaviour sanitizers: the
# random player, ABUSE_SEEDS seeds of ABUSE_FRAMES frames each (500,000 in all),
# then the host-surface fuzzer, FUZZ_HOST_SEEDS seeds of FUZZ_HOST_CALLS calls
# into the script host each (a million in all).
ABUSE_SEEDS ?= 50
ABUSE_FRAMES ?= 10000
FUZZ_HOST_SEEDS ?= 100
FUZZ_HOST_CALLS ?= 10000
abuse: all
	cmake -S . -B build-asan -G Ninja $(SANITIZE_FLAGS) -DFOLIO_SANITIZE=address >/dev/null
	cmake --build build-asan -j $(JOBS) --target test_play
	$(ASAN_ENV) tests/play/random-player.sh build-asan/bin/test_play $(ABUSE_SEEDS) $(ABUSE_FRAMES) $(JOBS)
	$(ASAN_ENV) fuzz/host-surface.sh build-asan/bin/test_play $(FUZZ_HOST_SEEDS) $(FUZZ_HOST_CALLS) $(JOBS)

# Every reader of outside bytes under libFuzzer with the address and
# undefined-behaviour sanitizers, FUZZ_SECONDS each, two at a time.
FUZZ_SECONDS ?= 180
fuzz: all
	cmake -S fuzz -B build-fuzz -G Ninja -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 \
		-DFOLIO_BUILD=$(abspath $(BUILD)) >/dev/null
	cmake --build build-fuzz -j $(JOBS)
	fuzz/run.sh build-fuzz $(BUILD)/res $(FUZZ_SECONDS) 2

format:
	@(git ls-files '*.cpp' '*.h'; git ls-files --others --exclude-standard '*.cpp' '*.h') | sort -u | xargs -r clang-format -i

format-check:
	@scripts/check-format

clean:
	rm -rf build build-asan build-tsan build-fuzz
