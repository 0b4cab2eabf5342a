# Front door: `make run` builds and starts Velmora, `make test` builds and runs the tests.
# Both install missing Debian packages first (scripts/install-deps.sh).

BUILD ?= build
SANITIZE_BUILD ?= build-sanitize
PACKAGE_BUILD ?= build-package
# Builds carry the time of the last commit, not the time they were made.
SOURCE_DATE_EPOCH ?= $(shell git log -1 --format=%ct 2>/dev/null)
export SOURCE_DATE_EPOCH
CMAKE_FLAGS ?=
JOBS ?= $(shell nproc)

.PHONY: all help deps build run test sanitize-build test-sanitize bench bench-compare m32-check fuzz package firmware-test windows windows-dist windows-test windows32-test pictures release release-check mutants clean

all: build

## help: this list of targets
help:
	@sed -n 's/^## \([a-z0-9-]*\): /\1\t/p; s/^##   /\t  /p' $(MAKEFILE_LIST) | expand -t 18

## deps: install the Debian packages that running Velmora needs
## build: build the programs in $(BUILD)
## run: build and open the window (without a display, the report in the terminal)
## test: build with warnings as errors and run every test
## test-sanitize: the unit tests again under ASan and UBSan (clang)
## bench: the benchmarks, with their figures
## bench-compare: velmora-report's instructions beside dmidecode's, the start-up time
## package: the Debian package in $(PACKAGE_BUILD)
## m32-check: the probe's 32-bit assembly built with -m32, run under qemu-i386
## windows: the Windows programs, installers and zips (mingw-w64), and their tests
## windows-dist: only what ships of the Windows builds: programs, installers, zips
## windows-test: the 64-bit Windows build's tests and checks under Wine
## windows32-test: the 32-bit Windows build's under QEMU's i386 Wine
## firmware-test: the Windows 11 check in QEMU machines on real firmware
## fuzz: the libFuzzer targets, FUZZ_SECONDS each
## pictures: the README's and docs' pictures again, from this build's window tests
## mutants: small faults in the lines changed since BASE; what no test caught
## release: every release file in build-release/: MSIs, zips, .debs, SHA256SUMS, apt/
##   signed when given SIGN_PKCS12=<file> SIGN_PASSWORD_FILE=<file>, or
##   SIGN_PKCS11_MODULE=<module> SIGN_PKCS11_KEY=<uri> SIGN_CERT=<file>; timestamped with
##   SIGN_TIMESTAMP_URL=<url>; the apt repository signed with GPG_HOME=<dir> GPG_KEY=<id>
## release-check: a release signed with throwaway keys, checked as users and apt meet it
## clean: remove every build folder

deps:
	@bash scripts/install-deps.sh run

$(BUILD)/build.ninja:
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_FLAGS)

build: deps $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS)

# The window; without a display, the same report in the terminal.
run: build
	@if [ -n "$$DISPLAY$$WAYLAND_DISPLAY" ]; then \
	  $(BUILD)/app/velmora; \
	else \
	  echo "No hay pantalla (ni DISPLAY ni WAYLAND_DISPLAY): se muestra el informe con velmora-report."; \
	  $(BUILD)/app/velmora-report; \
	fi

test:
	@bash scripts/install-deps.sh run test
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELMORA_WERROR=ON $(CMAKE_FLAGS)
	cmake --build $(BUILD) -j $(JOBS)
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

# The unit tests once more, built by clang with AddressSanitizer and
# UndefinedBehaviorSanitizer; the same build holds the fuzz targets (make fuzz).
sanitize-build:
	@bash scripts/install-deps.sh run test fuzz
	CXX=clang++ cmake -S . -B $(SANITIZE_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DVELMORA_WERROR=ON -DVELMORA_SANITIZE=ON -DVELMORA_FUZZ=ON -DVELMORA_BUILD_BENCHMARKS=OFF \
	  -DVELMORA_BUILD_GUI=OFF $(CMAKE_FLAGS)
	cmake --build $(SANITIZE_BUILD) -j $(JOBS)

test-sanitize: sanitize-build
	cd $(SANITIZE_BUILD) && ctest --output-on-failure -j $(JOBS)

bench:
	@bash scripts/install-deps.sh run test
	$(MAKE) build
	$(BUILD)/tests/bench/velmora_bench
	$(BUILD)/tests/bench/velmora_startup_bench
	$(BUILD)/tests/bench/velmora_soak
	taskset -c 0 $(BUILD)/tests/bench/velmora_fleet_bench

# velmora-report's instructions next to dmidecode's, and the window's start-up time.
bench-compare:
	@bash scripts/install-deps.sh run test bench
	$(MAKE) build
	bash scripts/bench-compare.sh $(BUILD)

# The Debian package, in $(PACKAGE_BUILD)/velmora_VERSION_ARCH.deb (and velmora-dbgsym),
# built with Debian's flags in a folder of its own.
package:
	@bash scripts/install-deps.sh run package
	bash scripts/build-package.sh $(PACKAGE_BUILD)

# The long-mode probe's 32-bit x86 assembly: the probe's library as the build lists it,
# built with -m32 in a folder of its own, run under qemu-i386.
M32_BUILD ?= build-m32
m32-check:
	@bash scripts/install-deps.sh run m32
	cmake -S . -B $(M32_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release -DVELMORA_WERROR=ON \
	  -DCMAKE_CXX_FLAGS=-m32 -DVELMORA_M32_CHECK=ON -DVELMORA_BUILD_TESTS=OFF \
	  -DVELMORA_BUILD_GUI=OFF -DVELMORA_BUILD_BENCHMARKS=OFF
	cmake --build $(M32_BUILD) -j $(JOBS) --target probe32_check
	qemu-i386 $(M32_BUILD)/probe32_check

# The Windows programs, cross-built with mingw-w64: build-windows32 (for users, 32-bit
# Windows and up) and build-windows64, each tested under a Wine of its width.
windows:
	@bash scripts/install-deps.sh run windows
	cmake -S . -B build-windows64 -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELMORA_WERROR=ON \
	  -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/x86_64-w64-mingw32.cmake -DVELMORA_BUILD_GUI=ON
	cmake --build build-windows64 -j $(JOBS)
	cmake -S . -B build-windows32 -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELMORA_WERROR=ON \
	  -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/i686-w64-mingw32.cmake -DVELMORA_BUILD_GUI=ON
	cmake --build build-windows32 -j $(JOBS)

# Only what ships (the programs, installers and zips): no test is compiled.
windows-dist:
	@bash scripts/install-deps.sh run windows
	cmake -S . -B build-windows64 -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELMORA_WERROR=ON \
	  -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/x86_64-w64-mingw32.cmake -DVELMORA_BUILD_GUI=ON
	cmake --build build-windows64 -j $(JOBS) --target velmora_dist
	cmake -S . -B build-windows32 -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELMORA_WERROR=ON \
	  -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/i686-w64-mingw32.cmake -DVELMORA_BUILD_GUI=ON
	cmake --build build-windows32 -j $(JOBS) --target velmora_dist

windows-test: windows build
	bash scripts/check-windows.sh

# The pictures in docs/images: the window tests' screenshots of this build, on Linux and
# (with the Windows build) under Wine; `make test` and `make windows-test` fail while a
# picture is not this build's.
pictures: windows build
	bash scripts/make-pictures.sh
	bash scripts/make-pictures.sh --windows

# The 32-bit programs run here: Debian's i386 Wine under QEMU 10's qemu-i386
# (scripts/windows32-setup.sh), with the same checks as the 64-bit ones and the
# end-to-end answer on a processor with and without long mode.
windows32-test: windows build
	bash scripts/check-windows32.sh

# The release: what `make windows` and `make package` built, signed where a certificate
# and a key are given (scripts/make-release.sh); checked with throwaway ones.
release: windows-dist package
	@bash scripts/install-deps.sh release
	bash scripts/make-release.sh

release-check: windows package
	@bash scripts/install-deps.sh release
	bash scripts/check-release.sh

# The Windows 11 check on real firmware: QEMU boots Debian's kernel on OVMF and SeaBIOS,
# with swtpm's TPMs, and runs velmora-report inside each machine (scripts/firmware-test.sh).
firmware-test: build
	@bash scripts/install-deps.sh run firmware
	bash scripts/firmware-test.sh $(BUILD)

# The libFuzzer targets under ASan and UBSan, FUZZ_SECONDS each (side by side), seeded
# from the fixtures (the tables; the key databases for the signature lists; the capture
# corpus for the capture reader); built in the sanitizers' build.
FUZZ_SECONDS ?= 90
fuzz: sanitize-build
	# The key databases' values as the firmware gives them: efivarfs' files less the four
	# attribute bytes that the reader skips too.
	rm -rf $(SANITIZE_BUILD)/seeds/fuzz_signature_lists && mkdir -p $(SANITIZE_BUILD)/seeds/fuzz_signature_lists
	for file in tests/fixtures/efivars/*/*; do \
	  tail -c +5 "$$file" >$(SANITIZE_BUILD)/seeds/fuzz_signature_lists/$$(basename $$(dirname "$$file"))-$$(basename "$$file"); \
	done
	for target in fuzz_smbios_reader fuzz_dump_file fuzz_signature_lists fuzz_capture; do \
	  seeds="tests/fixtures/raw tests/fixtures/dumpbin"; max=65536; \
	  [ $$target = fuzz_signature_lists ] && seeds=$(SANITIZE_BUILD)/seeds/$$target; \
	  [ $$target = fuzz_capture ] && seeds="$$(ls -d tests/fixtures/captures/*/capture.json | xargs -n1 dirname)" && max=262144; \
	  mkdir -p $(SANITIZE_BUILD)/corpus/$$target && \
	  $(SANITIZE_BUILD)/tests/fuzz/$$target -max_total_time=$(FUZZ_SECONDS) -max_len=$$max \
	    -artifact_prefix=$(SANITIZE_BUILD)/ $(SANITIZE_BUILD)/corpus/$$target \
	    $$seeds >$(SANITIZE_BUILD)/$$target.log 2>&1 & \
	  pids="$$pids $$!"; \
	done; \
	failed=0; for pid in $$pids; do wait $$pid || failed=1; done; \
	for target in fuzz_smbios_reader fuzz_dump_file fuzz_signature_lists fuzz_capture; do tail -n 3 $(SANITIZE_BUILD)/$$target.log; done; \
	[ $$failed -eq 0 ] || { cat $(SANITIZE_BUILD)/fuzz_*.log | grep -A30 -E 'ERROR|SUMMARY' | head -80; exit 1; }

# Small faults put one at a time into the lines changed since BASE (a commit; default:
# the upstream branch, else the commit before HEAD), each rebuilt and tested in
# $(BUILD); prints the faults no test caught, and puts every file back. TESTS=REGEX
# limits the tests run for each fault.
# FILES=REGEX limits the files.
BASE ?=
TESTS ?=
FILES ?=
mutants: build
	python3 scripts/mutants.py --build $(BUILD) $(if $(BASE),--base $(BASE)) \
	  $(if $(TESTS),--tests '$(TESTS)') $(if $(FILES),--files '$(FILES)')

clean:
	rm -rf $(BUILD) $(SANITIZE_BUILD) $(M32_BUILD) build-windows64 build-windows32
