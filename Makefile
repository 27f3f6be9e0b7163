# Everyday commands. Each one installs what is missing, configures and builds.
BUILD ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE_FLAGS ?=

.PHONY: run test build deps bench clean

run: build
	./$(BUILD)/martelo $(ARGS)

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

build: deps
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS)
	cmake --build $(BUILD) -j $(JOBS)

deps:
	@./scripts/install-deps.sh

bench: build
	./$(BUILD)/bench/martelo_bench

clean:
	rm -rf $(BUILD)
