# The two commands of the README: `make run` and `make test`.
JOBS   ?= $(shell nproc)
PLAIN  := build/plain
ASAN   := build/asan

.PHONY: all setup build build-asan run test test-plain test-asan clean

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

# The game reads data/ and keeps its save file in the folder it runs in.
run: build
	cd $(PLAIN)/bin && ./VantorMain

test-plain: build
	cd $(PLAIN) && ctest --output-on-failure -j $(JOBS)

test-asan: build-asan
	cd $(ASAN) && ctest --output-on-failure -j $(JOBS)

# Both configurations are built first, so that the last lines are ctest's summary.
test: build build-asan
	@status=0; \
	echo "== tests: plain build =="; \
	(cd $(PLAIN) && ctest --output-on-failure -j $(JOBS)) || status=1; \
	echo "== tests: AddressSanitizer + UndefinedBehaviorSanitizer build =="; \
	(cd $(ASAN) && ctest --output-on-failure -j $(JOBS)) || status=1; \
	exit $$status

clean:
	rm -rf build
