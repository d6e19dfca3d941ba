# The front door: `make run` plays, `make test` builds and runs every test.
BUILD ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=
PREFIX ?= /usr/local

.PHONY: all setup configure build run test bench fuzz test-sanitize test-damaged-long soak clean install uninstall

all: build

setup:
	@./scripts/setup.sh

configure: setup
	@cmake -S . -B $(BUILD) $(CMAKE_FLAGS) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

run: build
	cd $(BUILD)/data && ../krolan-vistre

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

bench: build
	$(BUILD)/krolan-bench

# Hardening: the same tests under AddressSanitizer and UndefinedBehaviorSanitizer
# (the first report fails the test), the fuzz targets, and the long soak.
SANITIZE_BUILD ?= build-asan
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60
FUZZ_TARGETS ?=
SOAK_PASSES ?= 200000
SANITIZER_ENV = ASAN_OPTIONS=detect_leaks=1:halt_on_error=1:detect_stack_use_after_return=1 \
	UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
	LSAN_OPTIONS=suppressions=$(CURDIR)/scripts/sanitizer/lsan.supp

test-sanitize: setup
	@cmake -S . -B $(SANITIZE_BUILD) -DKROLAN_SANITIZE=ON $(CMAKE_FLAGS) >/dev/null
	@cmake --build $(SANITIZE_BUILD) -j $(JOBS)
	cd $(SANITIZE_BUILD) && $(SANITIZER_ENV) ctest --output-on-failure -j $(JOBS)

# Every damaged data file again, through the recorded stage clear: slower, so
# not part of the test run.
test-damaged-long: setup
	@cmake -S . -B $(SANITIZE_BUILD) -DKROLAN_SANITIZE=ON $(CMAKE_FLAGS) >/dev/null
	@cmake --build $(SANITIZE_BUILD) -j $(JOBS) --target krolan-replay data
	$(SANITIZER_ENV) DAMAGED_KEYS=$(CURDIR)/tests/replays/clear.keys \
		./tests/scripts/damaged_data.sh $(SANITIZE_BUILD)

fuzz: setup
	@CC=clang CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -DKROLAN_SANITIZE=ON -DKROLAN_FUZZ=ON >/dev/null
	@cmake --build $(FUZZ_BUILD) -j $(JOBS) --target fuzzers
	./scripts/fuzz.sh $(FUZZ_BUILD) $(FUZZ_SECONDS) $(FUZZ_TARGETS)

# The soak opens with the recorded stage clear (random keys never beat the
# boss), so the ending is visited too; then random play to the end.
soak: setup
	@cmake -S . -B $(SANITIZE_BUILD) -DKROLAN_SANITIZE=ON $(CMAKE_FLAGS) >/dev/null
	@cmake --build $(SANITIZE_BUILD) -j $(JOBS) --target krolan-replay data
	$(SANITIZER_ENV) ./tests/scripts/soak.sh $(SANITIZE_BUILD) $(SOAK_PASSES)

# Installs into $(PREFIX) (DESTDIR is honoured for staging); uninstall removes
# the files that install listed in the build's install manifest.
install: build
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix $(PREFIX)

uninstall:
	cmake -DMANIFEST=$(BUILD)/install_manifest.txt -P packaging/uninstall.cmake

clean:
	rm -rf $(BUILD)
