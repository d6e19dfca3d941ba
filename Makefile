# The front door: `make run` installs what building and playing need, builds
# the game and its data and plays; `make test` adds what the tests need and
# runs every test. Each stage says what it does in one line; the output of
# CMake and the compiler goes to a log in the build folder, shown when a stage
# fails.
BUILD ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=
PREFIX ?= /usr/local

.PHONY: all setup setup-play setup-test configure build game run test bench fuzz test-sanitize test-damaged-long soak clean install uninstall format format-check

all: build

comma := ,
# $(call stage,what it does,log file,command)
# The log keeps everything; on failure it is shown less the progress lines.
stage = @printf '%s (log: %s)\n' '$(1)' '$(2)'; mkdir -p $(BUILD) $(dir $(2)); \
	{ $(3); } >$(2) 2>&1 || { grep -v '^\[ *[0-9]*%\]' $(2); echo 'Failed: $(1). The whole log: $(2)'; exit 1; }
configure_in = $(call stage,Configuring $(BUILD)/,$(BUILD)/configure.log,\
	cmake -S . -B $(BUILD) $(1) $(CMAKE_FLAGS))

setup-play:
	@./scripts/setup.sh play

setup-test setup:
	@./scripts/setup.sh test

configure: setup-play
	$(call configure_in,)

build: configure
	$(call stage,Building everything,$(BUILD)/build.log,cmake --build $(BUILD) -j $(JOBS))

# The game, krolan-data and the data, and nothing else.
game: configure
	$(call stage,Building the game and krolan-data,$(BUILD)/build.log,\
		cmake --build $(BUILD) -j $(JOBS) --target krolan-vistre krolan-data)
	$(call stage,Generating the data into $(BUILD)/data,$(BUILD)/data.log,cmake --build $(BUILD) --target data)

run: game
	@echo "Starting the game ($(BUILD)/krolan-vistre in $(BUILD)/data)"
	@cd $(BUILD)/data && ../krolan-vistre

test: setup-test
	$(call configure_in,-DKROLAN_TESTS=ON -DKROLAN_BENCHMARKS=ON)
	$(call stage,Building everything with the tests and benchmarks,$(BUILD)/build.log,\
		cmake --build $(BUILD) -j $(JOBS))
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

bench: setup-test
	$(call configure_in,-DKROLAN_BENCHMARKS=ON)
	$(call stage,Building krolan-bench and the data,$(BUILD)/build.log,\
		cmake --build $(BUILD) -j $(JOBS) --target krolan-bench data)
	$(BUILD)/krolan-bench

# Hardening: the same tests under AddressSanitizer and UndefinedBehaviorSanitizer
# (the first report fails the test), the fuzz targets, and the long soak.
SANITIZE_BUILD ?= build-asan
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60
FUZZ_TARGETS ?=
SOAK_PASSES ?= 200000
# intercept_tls_get_addr=0: the runtime's guess at a thread's block of a loaded
# library's thread-local data reads the allocator's header as that block's
# extent about once in 256 blocks, and the leak check's tracer dies on it
# (tests/sanitizer/dynamic_tls_test.cpp). The blocks are scanned all the same,
# as allocations the dynamic linker made.
SANITIZER_ENV = ASAN_OPTIONS=detect_leaks=1:halt_on_error=1:detect_stack_use_after_return=1:intercept_tls_get_addr=0 \
	UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
	LSAN_OPTIONS=suppressions=$(CURDIR)/scripts/sanitizer/lsan.supp:print_suppressions=0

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

# Every C++ file git tracks, against the repository's .clang-format: the check
# lists what is off and fails; format rewrites those files in place.
FORMAT_FILES = git ls-files -- '*.cpp' '*.h' '*.c'

format-check:
	@command -v clang-format >/dev/null || { echo "clang-format is missing: make setup-test installs it"; exit 1; }
	@$(FORMAT_FILES) | xargs clang-format --dry-run -Werror

format:
	@$(FORMAT_FILES) | xargs clang-format -i

clean:
	rm -rf $(BUILD)

# The Debian package krolan-vistre_VERSION_ARCH.deb, built by dpkg-buildpackage
# from packaging/debian/ into $(DEB_BUILD); its test installs it system-wide
# with apt (as root), plays it and purges it.
DEB_BUILD ?= build-deb

.PHONY: deb test-deb

deb:
	@./packaging/make-deb.sh $(DEB_BUILD) $(JOBS)

test-deb: deb
	./packaging/test-deb.sh $(DEB_BUILD)

# The browser build: a static site in $(WEB_BUILD)/site that any web server
# can host (it is only files). Emscripten comes from Debian; its JavaScript
# tools find Debian's acorn through NODE_PATH. The data is drawn by the native
# krolan-data, with the songs rendered to Ogg Vorbis.
WEB_BUILD ?= build-web
WEB_PORT ?= 8000
WEB_ENV = NODE_PATH=/usr/share/nodejs

.PHONY: web serve-web test-web web-figures

web: configure
	@./scripts/setup-web.sh build
	$(call stage,Building krolan-data$(comma) krolan-replay and the data,$(BUILD)/build.log,\
		cmake --build $(BUILD) -j $(JOBS) --target krolan-data krolan-replay data)
	$(call stage,Configuring $(WEB_BUILD)/ with Emscripten,$(WEB_BUILD)/configure.log,\
		$(WEB_ENV) emcmake cmake -S . -B $(WEB_BUILD) -DCMAKE_BUILD_TYPE=Release \
		-DKROLAN_DATA_TOOL=$(CURDIR)/$(BUILD)/krolan-data)
	$(call stage,Building the site,$(WEB_BUILD)/build.log,$(WEB_ENV) cmake --build $(WEB_BUILD) -j $(JOBS))
	@echo "The site is in $(WEB_BUILD)/site"

serve-web: web
	@echo "Serving the game on http://127.0.0.1:$(WEB_PORT)/ (Ctrl+C stops)"
	python3 -m http.server $(WEB_PORT) --bind 127.0.0.1 --directory $(WEB_BUILD)/site

# Plays the site in headless Chromium: start-up, menus, play, sound, and the
# same game as krolan-replay for the recorded stage clear.
test-web: web
	@./scripts/setup-web.sh test
	/usr/bin/python3 tests/web/test_web.py --site $(WEB_BUILD)/site \
		--replay $(BUILD)/krolan-replay --data $(BUILD)/data --keys tests/replays/clear.keys

# The figures of the browser build (download size, first picture, steps and
# frames per second, main-thread CPU) and screenshots, into $(WEB_BUILD)/figures.
web-figures: web
	@./scripts/setup-web.sh test
	/usr/bin/python3 tests/web/test_web.py --site $(WEB_BUILD)/site \
		--replay $(BUILD)/krolan-replay --data $(BUILD)/data --keys tests/replays/clear.keys \
		--figures $(WEB_BUILD)/figures
