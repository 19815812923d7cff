# The two commands of the README: `make run` and `make test`.
JOBS   ?= $(shell nproc)
PLAIN  := build/plain
ASAN   := build/asan
FUZZ   := build/fuzz
# Seconds each fuzz target runs in `make test`; `make fuzz-long` runs inputs by count.
FUZZ_SECONDS ?= 20
FUZZ_LONG_RUNS ?= 1000000

.PHONY: all setup build build-asan build-fuzz run test test-plain test-asan test-fuzz fuzz-long soak clean

all: build

setup:
	@sh ./setup.sh

$(PLAIN)/build.ninja: | setup
	cmake -S . -B $(PLAIN) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo

$(ASAN)/build.ninja: | setup
	cmake -S . -B $(ASAN) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVANTOR_SANITIZE=ON

build: setup $(PLAIN)/build.ninja
	cmake --build $(PLAIN) -j $(JOBS)

build-asan: setup $(ASAN)/build.ninja
	cmake --build $(ASAN) -j $(JOBS)

# The readers' fuzz targets need clang's libFuzzer; the configuration is made anew when
# the run length changes.
build-fuzz: setup
	CC=clang CXX=clang++ cmake -S . -B $(FUZZ) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVANTOR_FUZZ=ON \
		-DVANTOR_FUZZ_SECONDS=$(FUZZ_SECONDS) -DVANTOR_FUZZ_RUNS=0 >/dev/null
	cmake --build $(FUZZ) -j $(JOBS)

# The game reads data/ and keeps its save file in the folder it runs in.
run: build
	cd $(PLAIN)/bin && ./VantorMain

test-plain: build
	cd $(PLAIN) && ctest --output-on-failure -j $(JOBS)

test-asan: build-asan
	cd $(ASAN) && ctest --output-on-failure -j $(JOBS)

test-fuzz: build-fuzz
	cd $(FUZZ) && ctest --output-on-failure -L fuzz -j $(JOBS)

# At least a million inputs a target, for the robustness notes.
fuzz-long: build-fuzz
	CC=clang CXX=clang++ cmake -S . -B $(FUZZ) -DVANTOR_FUZZ_RUNS=$(FUZZ_LONG_RUNS) >/dev/null
	cmake --build $(FUZZ) -j $(JOBS)
	@status=0; (cd $(FUZZ) && ctest --output-on-failure -L fuzz -j $(JOBS) --timeout 0 -V) || status=1; \
	CC=clang CXX=clang++ cmake -S . -B $(FUZZ) -DVANTOR_FUZZ_RUNS=0 >/dev/null; exit $$status

# Hours of autoplay under the sanitizers; SOAK_GAMES and SOAK_RANDOM_MINUTES set its length.
SOAK_GAMES ?= 40
SOAK_RANDOM_MINUTES ?= 60
soak: build-asan
	cd $(ASAN) && VANTOR_SOAK_GAMES=$(SOAK_GAMES) VANTOR_SOAK_RANDOM_MINUTES=$(SOAK_RANDOM_MINUTES) \
		ctest --output-on-failure -R soak --timeout 0 -V

# Every configuration is built first, so that the last lines are ctest's summary.
test: build build-asan build-fuzz
	@status=0; \
	echo "== tests: plain build =="; \
	(cd $(PLAIN) && ctest --output-on-failure -j $(JOBS)) || status=1; \
	echo "== tests: AddressSanitizer + UndefinedBehaviorSanitizer build =="; \
	(cd $(ASAN) && ctest --output-on-failure -j $(JOBS)) || status=1; \
	echo "== tests: fuzz targets, $(FUZZ_SECONDS) s each =="; \
	(cd $(FUZZ) && ctest --output-on-failure -L fuzz -j $(JOBS)) || status=1; \
	exit $$status

clean:
	rm -rf build
