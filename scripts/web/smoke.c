/* Links every library of the wasm dependency cache and prints their versions: proof that the
   cache is complete and usable, before the game itself is built for the browser. */
#include <stdio.h>
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>
#include <sqlite3.h>
#include <zip.h>
#include <zlib.h>

int main(void) {
  SDL_version v;
  /* Asks the linked library, not the headers, so the call also proves that the library links and
     runs. The calls below do the same for the others. */
  SDL_GetVersion(&v);
  printf("SDL2 %d.%d.%d\n", v.major, v.minor, v.patch);
  const SDL_version *i = IMG_Linked_Version();
  printf("SDL2_image %d.%d.%d\n", i->major, i->minor, i->patch);
  const SDL_version *m = Mix_Linked_Version();
  printf("SDL2_mixer %d.%d.%d\n", m->major, m->minor, m->patch);
  const SDL_version *t = TTF_Linked_Version();
  printf("SDL2_ttf %d.%d.%d\n", t->major, t->minor, t->patch);
  /* Must come before the FreeType version is asked for, since that needs the initialised library. */
  if (TTF_Init() != 0) { printf("TTF_Init failed: %s\n", TTF_GetError()); return 1; }
  int fm, fn, fp;
  TTF_GetFreeTypeVersion(&fm, &fn, &fp);
  int hm, hn, hp;
  TTF_GetHarfBuzzVersion(&hm, &hn, &hp);
  printf("FreeType %d.%d.%d\nHarfBuzz %d.%d.%d\n", fm, fn, fp, hm, hn, hp);
  /* Returns the formats that are ready. A missing one is printed and the run goes on, so the
     remaining libraries still report; the exit code below carries the failure. */
  int img = IMG_Init(IMG_INIT_PNG);
  printf("SDL2_image PNG %s\n", (img & IMG_INIT_PNG) ? "yes" : "no");
  int mix = Mix_Init(MIX_INIT_MP3);
  printf("SDL2_mixer MP3 %s\n", (mix & MIX_INIT_MP3) ? "yes" : "no");
  printf("zlib %s\nSQLite %s\nlibzip %s\n", zlibVersion(), sqlite3_libversion(), zip_libzip_version());

  sqlite3 *db;
  char *err = NULL;
  /* Runs real SQL in memory, without needing a file system. If the open fails, err is still NULL
     and the message comes from the handle. */
  if (sqlite3_open(":memory:", &db) != SQLITE_OK ||
      sqlite3_exec(db, "create table t(x); insert into t values (1);", NULL, NULL, &err) != SQLITE_OK) {
    printf("SQLite failed: %s\n", err ? err : sqlite3_errmsg(db));
    return 1;
  }
  sqlite3_close(db);
  TTF_Quit();
  /* Exits with 0 only if both PNG and MP3 support were found. */
  return (img & IMG_INIT_PNG) && (mix & MIX_INIT_MP3) ? 0 : 1;
}
