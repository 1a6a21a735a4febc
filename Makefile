# The front door. `make run` starts the calculator, `make test` runs the whole suite.
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

.PHONY: all run test bench fuzz sanitize format screenshots clean web

all:
	@tools/check_prereqs.sh run
	cmake --preset default >/dev/null
	cmake --build --preset default -j $(JOBS)

run: all
	@if [ -x build/default/bin/lumosim ]; then \
	  cd build/default/machine && exec ../bin/lumosim; \
	else echo "lumosim is not built yet: the calculator is still to come"; fi

test:
	@tools/check_prereqs.sh test
	cmake --preset default >/dev/null
	cmake --build --preset default -j $(JOBS)
	tools/build_web.sh $(JOBS)
	ctest --preset default -j $(JOBS)

sanitize:
	@tools/check_prereqs.sh sanitize
	cmake --preset sanitize >/dev/null
	cmake --build --preset sanitize -j $(JOBS)
	ctest --preset sanitize -j $(JOBS)

# The machine in a web page: build/web, ready for any static server (README, "In the
# browser"). The machine folder and the font come from the native build.
web:
	@tools/check_prereqs.sh web
	cmake --preset default >/dev/null
	cmake --build --preset default -j $(JOBS) --target lumo_pictures webfont
	tools/build_web.sh $(JOBS)

bench:
	@tools/check_prereqs.sh bench
	cmake --preset release >/dev/null
	cmake --build --preset release -j $(JOBS)
	bench/run_all.sh build/release

# Each fuzz target for FUZZ_SECONDS (60 by default), built with clang and libFuzzer.
FUZZ_SECONDS ?= 60
fuzz:
	@tools/check_prereqs.sh fuzz
	tools/run_fuzz.sh $(FUZZ_SECONDS)

# The README's pictures, remade from real runs of the calculator in tmux, and of the page in
# headless Chromium.
screenshots:
	@tools/check_prereqs.sh test
	$(MAKE) all
	python3 tools/render_screen_shots.py build/default docs/screenshots
	$(MAKE) web
	NODE_PATH=build/npm/node_modules node tools/page_screenshot.cjs docs/screenshots/page.png

format:
	find core decimal screen cards translator platform tools tests bench \
	  -name '*.cpp' -o -name '*.hpp' | xargs clang-format -i

clean:
	rm -rf build
