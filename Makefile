# make run   installs what is missing, builds, starts the program on the embedded database
# make test  installs what is missing, builds, starts the test servers and runs every test
# make tsan  the mail transfer tests under ThreadSanitizer, in build-tsan/ (not part of make test)
# make asan  the mail tests under AddressSanitizer and UndefinedBehaviorSanitizer, in build-asan/ (not part of make test)
BUILD  ?= build
JOBS   ?= $(shell nproc)

.PHONY: all deps configure build run test tsan asan bench clean

all: build

deps:
	@bash scripts/install-deps

configure: deps
	@if [ ! -f $(BUILD)/build.ninja ]; then \
	  cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo; fi

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

run: build
	cd $(BUILD) && ./tarvo

test: build
	@bash scripts/run-tests $(BUILD)

tsan: deps
	@JOBS=$(JOBS) bash scripts/run-tsan-tests

asan: deps
	@JOBS=$(JOBS) bash scripts/run-asan-tests

# Every benchmark runs, whatever an earlier one did; those that failed are
# named at the end and the target fails.
bench: build
	@cmake --build $(BUILD) --target benchmarks -j $(JOBS)
	@failed=""; for b in $(BUILD)/bench/bench_*; do \
	  [ -f "$$b" ] && [ -x "$$b" ] || continue; echo "== $$b"; \
	  "$$b" || { status=$$?; echo "== $$b FAILED (exit status $$status)"; failed="$$failed $${b##*/}"; }; \
	done; \
	if [ -n "$$failed" ]; then echo "Benchmarks that failed:$$failed"; exit 1; fi

clean:
	rm -rf $(BUILD)
