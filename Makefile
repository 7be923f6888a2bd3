# Entry points: `make run` builds the program alone and starts it, `make test`
# builds everything and runs every test, `make install-package` builds the
# Debian package and installs it with apt. Each installs the Debian packages it
# needs first, and no more than it needs, unless its caller did
# (scripts/bootstrap.sh and CI say so in VELMORIN_DEPS_DONE, which
# scripts/install-deps.sh reads).
BUILD_DIR ?= build
ASAN_DIR ?= build-asan
PACKAGE_DIR ?= build-package
WERROR ?= OFF
JOBS ?= $(shell nproc)
# The recipes that run under the sanitizers source scripts/lib.sh.
SHELL := /bin/bash

CMAKE_ARGS = -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELMORIN_WERROR=$(WERROR)
# Tests and benchmarks in the build folder; `make run` leaves them out of a
# build folder it configures first, and builds only the program in any.
ALL_TARGETS = -DVELMORIN_BUILD_TESTS=ON -DVELMORIN_BUILD_BENCH=ON

.PHONY: deps deps-run deps-package deps-arm64 build run test sanitize-test fuzz session-long session-long-asan \
  bench format clean test-soft-extended package install-package uninstall-package

deps:
	@scripts/install-deps.sh test

deps-run:
	@scripts/install-deps.sh run

deps-package:
	@scripts/install-deps.sh package

deps-arm64:
	@scripts/install-deps.sh arm64

build: deps
	cmake -S . -B $(BUILD_DIR) $(CMAKE_ARGS) $(ALL_TARGETS)
	cmake --build $(BUILD_DIR) -j $(JOBS)

run: deps-run
	cmake -S . -B $(BUILD_DIR) $(CMAKE_ARGS) \
	  $(if $(wildcard $(BUILD_DIR)/CMakeCache.txt),,-DVELMORIN_BUILD_TESTS=OFF -DVELMORIN_BUILD_BENCH=OFF)
	cmake --build $(BUILD_DIR) -j $(JOBS) --target velmorin
	$(BUILD_DIR)/app/velmorin

test: build
	cd $(BUILD_DIR) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

# The Debian package, the same bytes from any build folder, at any time
# (scripts/build-package.sh).
package: deps-package
	scripts/build-package.sh $(PACKAGE_DIR)

# The package installed with apt, which brings in the libraries it needs: the
# program is then in the application menu and on the PATH.
install-package: package
	scripts/apt-install.sh $(PACKAGE_DIR)/velmorin_*.deb

uninstall-package:
	scripts/apt-install.sh --remove

# What the sanitizer runs work under, set by scripts/lib.sh: leaks fail, and
# only the allocations of the toolkit and system libraries named in
# tests/lsan.supp are let through (the sanitizer build's ctest also gets the
# suppressions from CMake). It ends in &&: the command follows it.
WITH_SANITIZER_OPTIONS = . $(CURDIR)/scripts/lib.sh && sanitizer_options &&

# The whole suite again under AddressSanitizer, UndefinedBehaviorSanitizer and LeakSanitizer.
sanitize-test: deps
	cmake -S . -B $(ASAN_DIR) $(CMAKE_ARGS) -DCMAKE_BUILD_TYPE=Debug -DVELMORIN_SANITIZE=ON
	cmake --build $(ASAN_DIR) -j $(JOBS)
	cd $(ASAN_DIR) && $(WITH_SANITIZER_OPTIONS) QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

ARM64_DIR ?= build-arm64

# The whole suite cross-built for arm64 and run under qemu-user, then the
# arm64 Debian package.
.PHONY: test-arm64
test-arm64: deps-arm64
	WERROR=$(WERROR) JOBS=$(JOBS) scripts/test-arm64.sh $(ARM64_DIR)

WINDOWS_DIR ?= build-windows

# The whole suite cross-built for 64-bit Windows with MinGW-w64 against Qt
# for Windows built from Debian's source (once), and run under Wine.
WINDOWS_PACKAGE_DIR ?= build-windows-package

.PHONY: test-windows windows-package
test-windows:
	WERROR=$(WERROR) JOBS=$(JOBS) scripts/test-windows.sh $(WINDOWS_DIR)

# The Windows installer and zip, the same bytes from any build folder
# (scripts/build-windows-package.sh).
windows-package:
	WERROR=$(WERROR) JOBS=$(JOBS) scripts/build-windows-package.sh $(WINDOWS_PACKAGE_DIR)

# The installer installed, used, and uninstalled under Wine; the window's
# tests of the make test-windows build run from the installed folder on
# Windows' own platform plugin (scripts/windows-install-check.sh).
WINDOWS_INSTALLED_TESTS ?= statusLineClicksAppendTheVersion,roadOfOneEvent,resultsCanBeSelectedAndCopied
.PHONY: windows-install-check
windows-install-check: windows-package
	scripts/windows-install-check.sh $(WINDOWS_PACKAGE_DIR)/Velmorin-*-win64.exe \
	  $(WINDOWS_DIR)/tests/ui/tst_form1.exe:$(WINDOWS_INSTALLED_TESTS)

FUZZ_SECONDS ?= 60
FUZZ_RUNS ?=
SESSION_ACTIONS ?= 20000
SESSION_SEEDS ?= 10
SESSION_SEED ?= $(shell date +%s)
SESSION_JOBS ?= $(JOBS)

# The random session with the SESSION_* settings, seeds SESSION_JOBS at a time.
SESSION_RUN = QT_QPA_PLATFORM=offscreen VELMORIN_SESSION_ACTIONS=$(SESSION_ACTIONS) \
  VELMORIN_SESSION_SEEDS=$(SESSION_SEEDS) VELMORIN_SESSION_SEED=$(SESSION_SEED) \
  VELMORIN_SESSION_JOBS=$(SESSION_JOBS) ./tst_session randomSessions

# Every libFuzzer target for FUZZ_SECONDS seconds each, built with clang in build-fuzz;
# FUZZ_RUNS=N stops each after N executions (FUZZ_SECONDS=0: no time limit).
fuzz: deps
	FUZZ_RUNS=$(FUZZ_RUNS) scripts/fuzz.sh $(FUZZ_SECONDS)

# A long random session: SESSION_SEEDS seeds of SESSION_ACTIONS actions, a new first seed each run,
# SESSION_JOBS processes side by side; a progress line every 30 s.
session-long: build
	cd $(BUILD_DIR)/tests/session && $(SESSION_RUN)

# The same under AddressSanitizer, UndefinedBehaviorSanitizer and LeakSanitizer.
session-long-asan: deps
	cmake -S . -B $(ASAN_DIR) $(CMAKE_ARGS) -DCMAKE_BUILD_TYPE=Debug -DVELMORIN_SANITIZE=ON
	cmake --build $(ASAN_DIR) -j $(JOBS) --target tst_session
	cd $(ASAN_DIR)/tests/session && $(WITH_SANITIZER_OPTIONS) $(SESSION_RUN)

SOFT_DIR ?= build-soft
SOFT_TARGETS = calc_tests $(foreach t,float int fixed general caption version,fuzz_$(t)_replay)

# The calc tests and the fuzz replays with the extended arithmetic emulated in software, as on
# processors whose long double is not the x87 type, and the emulation compared with the x87.
test-soft-extended: deps
	cmake -S . -B $(SOFT_DIR) $(CMAKE_ARGS) -DVELMORIN_SOFT_EXTENDED=ON -DVELMORIN_BUILD_BENCH=OFF
	cmake --build $(SOFT_DIR) -j $(JOBS) --target $(SOFT_TARGETS)
	$(SOFT_DIR)/tests/calc/calc_tests --gtest_brief=1
	cd $(SOFT_DIR) && ctest --output-on-failure -R '^fuzz\.' --no-tests=error

BENCH_DIR ?= build-bench
BENCH_SESSION_ACTIONS ?= 100000
BENCH_SESSION_PROGRESS ?= 10

BENCH_CONFIGURE = cmake -S . -B $(BENCH_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DVELMORIN_WERROR=$(WERROR) -DVELMORIN_BUILD_TESTS=ON

# Benchmarks in a Release build: the number routines and handler chains
# (offscreen), start-up against a bare Qt window on a private Xvfb and on a
# private headless weston and sway, then one random session of BENCH_SESSION_ACTIONS
# actions in one process, whose totals give the rates of its first and last
# BENCH_SESSION_PROGRESS-second intervals: a session that slows down as it
# goes shows there.
bench: deps
	$(BENCH_CONFIGURE)
	cmake --build $(BENCH_DIR) -j $(JOBS) --target velmorin velmorin_bench velmorin_bare_qt velmorin_mapwatch tst_session
	$(BENCH_DIR)/bench/velmorin_bench
	bench/startup.py --build $(BENCH_DIR)
	bench/startup.py --build $(BENCH_DIR) --platform wayland
	bench/startup.py --build $(BENCH_DIR) --platform wayland --compositor sway
	cd $(BENCH_DIR)/tests/session && QT_QPA_PLATFORM=offscreen \
	  VELMORIN_SESSION_ACTIONS=$(BENCH_SESSION_ACTIONS) VELMORIN_SESSION_SEEDS=1 VELMORIN_SESSION_SEED=1 \
	  VELMORIN_SESSION_JOBS=1 VELMORIN_SESSION_PROGRESS=$(BENCH_SESSION_PROGRESS) ./tst_session randomSessions

BENCH_WINDOWS_DIR ?= build-bench-windows

# Start-up of the Windows build under Wine against the bare Qt window built
# with the same Qt for Windows (scripts/build-qt-windows.sh, built once), on
# a private Xvfb, watched by the native build's velmorin_mapwatch.
.PHONY: bench-windows
bench-windows: deps
	qt=$$(scripts/build-qt-windows.sh | tail -n 1) && \
	  cmake -S . -B $(BENCH_WINDOWS_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Release \
	    -DCMAKE_TOOLCHAIN_FILE=$(CURDIR)/cmake/mingw-w64-x86_64.cmake -DCMAKE_PREFIX_PATH="$$qt" \
	    -DVELMORIN_WERROR=$(WERROR) -DVELMORIN_BUILD_TESTS=OFF -DVELMORIN_BUILD_BENCH=ON
	cmake --build $(BENCH_WINDOWS_DIR) -j $(JOBS) --target velmorin velmorin_bare_qt
	$(BENCH_CONFIGURE)
	cmake --build $(BENCH_DIR) -j $(JOBS) --target velmorin_mapwatch
	bench/startup.py --platform wine --build $(BENCH_WINDOWS_DIR) \
	  --mapwatch $(BENCH_DIR)/bench/velmorin_mapwatch

WEB_DIR ?= build-web

# The browser build (WebAssembly) and its site in $(WEB_DIR)/site: on Debian
# 13, or in a Debian 13 root kept in the cache on Debian 12
# (scripts/build-web.sh). GMP, MPFR and Qt for WebAssembly are built once
# from Debian's sources. test-web runs its tests ("web." in CTest's names).
.PHONY: web test-web
web:
	WERROR=$(WERROR) JOBS=$(JOBS) scripts/build-web.sh $(WEB_DIR)
test-web:
	WERROR=$(WERROR) JOBS=$(JOBS) scripts/build-web.sh --test $(WEB_DIR)

# The README's pictures of both pages, from the program built in BUILD_DIR
# (built first if need be) on a private Xvfb, written to docs/.
.PHONY: screenshots
screenshots: deps
	scripts/screenshots.sh $(BUILD_DIR) docs

format:
	git ls-files '*.cpp' '*.h' | xargs clang-format -i

clean:
	rm -rf $(BUILD_DIR) $(ASAN_DIR) build-fuzz $(BENCH_DIR) $(BENCH_WINDOWS_DIR) $(SOFT_DIR) $(PACKAGE_DIR) \
	  $(WINDOWS_DIR) $(WINDOWS_PACKAGE_DIR) $(WEB_DIR)
