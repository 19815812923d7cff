// The built-in sprite records, in seven groups. Code refers to a record directly; its
// name is only a label, and a few labels occur on more than one record. A record does
// not say which texture it belongs to: the drawing code binds the slot (the comment on
// each group names the usual one; the layout table holds the exact cells).
#pragma once

#include "framework/sprite.h"

// Chain and pick-up pop-ups (slot 33). Number_ and ChainNumber_ share their rectangles.
extern const SpriteRecord SPR_CHAIN_0;
extern const SpriteRecord SPR_CHAINNUMBER[10];
extern const SpriteRecord SPR_GETBOMBITEM_0;
extern const SpriteRecord SPR_GETLIFEITEM_0;
extern const SpriteRecord SPR_GETSHOTITEM_0;
extern const SpriteRecord SPR_NUMBER[10];

// Enemies (slots 37, 38, 39).
extern const SpriteRecord SPR_APOLLO1_0;
extern const SpriteRecord SPR_APPLEPIE[8];
extern const SpriteRecord SPR_BOOK1_0;
extern const SpriteRecord SPR_BOOK2_0;
extern const SpriteRecord SPR_TOVEK_LEFT;    // "トヴェク(左)"
extern const SpriteRecord SPR_TOVEK_RIGHT;   // "トヴェク(右)"
extern const SpriteRecord SPR_FRUITPUNCH[8]; // "フルーツポンチ0" to 7
extern const SpriteRecord SPR_GORIM[8];      // "ゴリム0" to 7
extern const SpriteRecord SPR_JERRYBEANS1[6];
extern const SpriteRecord SPR_KAKIPI1[8];
extern const SpriteRecord SPR_KAKIPI2[8];
extern const SpriteRecord SPR_KESTELPEN1_0;
extern const SpriteRecord SPR_KUMA1_0;
extern const SpriteRecord SPR_KUMA2_0;
extern const SpriteRecord SPR_POCKY1_0;
extern const SpriteRecord SPR_PRINTER1_0; // labelled "Pocky1_0", another rectangle
extern const SpriteRecord SPR_SANDWICH1_0;
extern const SpriteRecord SPR_SANDWICH1_1;
extern const SpriteRecord SPR_TAKOKURAGE1[8];
extern const SpriteRecord SPR_UMIUSHI1[8];
extern const SpriteRecord SPR_PASHEL1_0;

// Player: ship and hit mark (slot 32), bomb (34), laser and barrier blade (33).
extern const SpriteRecord SPR_PLAYER1[3];
extern const SpriteRecord SPR_PLAYER1_HITMARK;
extern const SpriteRecord SPR_PLAYERBOMB;
extern const SpriteRecord SPR_PLAYERBOMB1;
extern const SpriteRecord SPR_PLAYERLASER1[4];
extern const SpriteRecord SPR_BARRIER1_0;

// Bosses and their options (slot 42).
extern const SpriteRecord SPR_DORSEL_STAND;  // "ドーセル(立ち)"
extern const SpriteRecord SPR_DORSEL_ATTACK; // "ドーセル(攻撃)"
extern const SpriteRecord SPR_MERIPO;        // "めりぽ"
extern const SpriteRecord SPR_BOSSOSTRA;
extern const SpriteRecord SPR_PIRROW;
extern const SpriteRecord SPR_BRESKA;
extern const SpriteRecord SPR_BOSSOSTRA_MID; // the mid-boss's "bossostra"
extern const SpriteRecord SPR_PIRROWNEMRA;
extern const SpriteRecord SPR_SMALLBRESKA;
extern const SpriteRecord SPR_KURUNE_SILHOUETTE;       // "くる姉(シルエット)"
extern const SpriteRecord SPR_KURUNE_STAND_SILHOUETTE; // "くる姉(立ち)(シルエット)"
extern const SpriteRecord SPR_KURUNE_THROW_SILHOUETTE; // "くる姉(投げ)(シルエット)"
extern const SpriteRecord SPR_KURUNE;                  // "くる姉"
extern const SpriteRecord SPR_KURUNE_STAND;            // "くる姉(立ち)"
extern const SpriteRecord SPR_KURUNE_THROW;            // "くる姉(投げ)"
// "注射器": down, down-right, right, up-right, up, up-left, left, down-left.
extern const SpriteRecord SPR_SYRINGE[8];
extern const SpriteRecord SPR_ELLOWINOPTION_0;
extern const SpriteRecord SPR_UFO_LEFT;
extern const SpriteRecord SPR_UFO_RIGHT;
// Five poses labelled "Jinkle_0", "Jinkle_1", "Jinkle_0", "Jinkle_3", "Jinkle_4".
extern const SpriteRecord SPR_JINKLE[5];
extern const SpriteRecord SPR_NEMRA;
extern const SpriteRecord SPR_PIRROWOPTION_0;
extern const SpriteRecord SPR_BRESKAOPTION_0;
// The same five poses on the texture's second row.
extern const SpriteRecord SPR_JINKLE_B[5];
extern const SpriteRecord SPR_SMALLBRESKAOPTION_0;
// "ブロム": clear, then down, down-right, right, up-right, up, down-left, left, up-left.
extern const SpriteRecord SPR_BROM_CLEAR;
extern const SpriteRecord SPR_BROM_DOWN;
extern const SpriteRecord SPR_BROM_DOWNRIGHT;
extern const SpriteRecord SPR_BROM_RIGHT;
extern const SpriteRecord SPR_BROM_UPRIGHT;
extern const SpriteRecord SPR_BROM_UP;
extern const SpriteRecord SPR_BROM_DOWNLEFT;
extern const SpriteRecord SPR_BROM_LEFT;
extern const SpriteRecord SPR_BROM_UPLEFT;

// HUD (slots 128, 129, 130) and end pictures (slot 16).
extern const SpriteRecord SPR_GAMECLEAR;
extern const SpriteRecord SPR_STAGEPLATE[6]; // "ステージ表示1" to 6
// "ボス表示1", "2", "3", "4", "5a", "5b", "6": the boss number's plate.
extern const SpriteRecord SPR_BOSSPLATE[7];
extern const SpriteRecord SPR_PANEL_LEFT;      // "下敷き左"
extern const SpriteRecord SPR_PANEL_RIGHT;     // "下敷き右"
extern const SpriteRecord SPR_BOSSMETER;       // "ボスメーター"
extern const SpriteRecord SPR_FACE_NORMAL;     // "顔ノーマル"
extern const SpriteRecord SPR_FACE_FULL;       // "顔まんぷく"
extern const SpriteRecord SPR_FACE_DAMAGE;     // "顔ダメージ"
extern const SpriteRecord SPR_SCOREDIGIT[10];  // "スコア0" to 9
extern const SpriteRecord SPR_BOMBICON;        // "ボム"
extern const SpriteRecord SPR_LIFEICON;        // "ライフ"
extern const SpriteRecord SPR_SHOTICON;        // "ショット"
extern const SpriteRecord SPR_BOSSMETER_FRAME; // "ボスメーター下敷き"
extern const SpriteRecord SPR_METER;           // "メーター"
extern const SpriteRecord SPR_GAMEOVER;

// Title screen (slots 16, 17, 18).
extern const SpriteRecord SPR_TITLE_START;
extern const SpriteRecord SPR_TITLE_START_SELECTED; // "start選択"
extern const SpriteRecord SPR_TITLE_OPTION;
extern const SpriteRecord SPR_TITLE_OPTION_A;
extern const SpriteRecord SPR_TITLE_QUIT;
extern const SpriteRecord SPR_TITLE_QUIT_SELECTED; // "quit選択"
extern const SpriteRecord SPR_TITLE_LOGO;
extern const SpriteRecord SPR_TITLE_CIRCLE;
extern const SpriteRecord SPR_TITLE_SHADOW;
extern const SpriteRecord SPR_TITLE_BG;
extern const SpriteRecord SPR_TITLE_PRACTICE;
extern const SpriteRecord SPR_TITLE_REPLAY;

// Common sprites of bullets (slot 48), items and effects (33, 34) and the old frame.
extern const SpriteRecord SPR_FULL;
extern const SpriteRecord SPR_ENEMYBULLET32;
extern const SpriteRecord SPR_ENEMYBULLET24;
extern const SpriteRecord SPR_ENEMYBULLET16;
extern const SpriteRecord SPR_ENEMYBULLET12;
extern const SpriteRecord SPR_ENEMYBULLET12T;
extern const SpriteRecord SPR_ENEMYBULLET24T;
extern const SpriteRecord SPR_ENEMYBULLETBARCODE;
extern const SpriteRecord SPR_FRAMEBG_R;
extern const SpriteRecord SPR_FRAMEBG_R_FACE[3]; // "FrameBG_R_Face1" to 3
extern const SpriteRecord SPR_FRAMEBG_DIGIT[10];
extern const SpriteRecord SPR_FRAMEBG_P;
extern const SpriteRecord SPR_FRAMEBG_BOMB;
extern const SpriteRecord SPR_FRAMEBG_HEART;
extern const SpriteRecord SPR_FRAMEBG_L;
extern const SpriteRecord SPR_FRAMEBG_GAUGE;
extern const SpriteRecord SPR_FRAMEBG_L_GAUGE;
extern const SpriteRecord SPR_FRAMEBG_L_GAUGEU;
extern const SpriteRecord SPR_FRAMEBG_L_GAUGED;
extern const SpriteRecord SPR_BOSSHPGAUGE;
extern const SpriteRecord SPR_BOSSHPMETER;
extern const SpriteRecord SPR_PLAYERBULLET[3];    // "PlayerBullet1" to 3
extern const SpriteRecord SPR_PLAYERBULLETSUB[2]; // "PlayerBulletSub1", 2
extern const SpriteRecord SPR_COMMON_PLAYERBOMB1;
extern const SpriteRecord SPR_PLAYERBOMB2;
extern const SpriteRecord SPR_ITEMPOWERUP;
extern const SpriteRecord SPR_ITEMPOWER;
extern const SpriteRecord SPR_ITEMSCORE;
extern const SpriteRecord SPR_PARTICLE_1_1;
extern const SpriteRecord SPR_PARTICLE_1_2;
extern const SpriteRecord SPR_PARTICLE_1_3;
extern const SpriteRecord SPR_PARTICLE_2;
extern const SpriteRecord SPR_PARTICLE_3;
extern const SpriteRecord SPR_RING_1;
extern const SpriteRecord SPR_RING_2;
extern const SpriteRecord SPR_EXPLOSION0[9]; // "Explosion0_07" to "Explosion0_15"
extern const SpriteRecord SPR_PARTICLE;
extern const SpriteRecord SPR_ENEMY01;
extern const SpriteRecord SPR_ENEMYSMALLBOSS1;
extern const SpriteRecord SPR_COMMON_PLAYER1_0;
extern const SpriteRecord SPR_COMMON_PLAYER1_1;
extern const SpriteRecord SPR_PLAYER_SWEAT[8];
extern const SpriteRecord SPR_PLAYER_DAMAGER[4];
extern const SpriteRecord SPR_PLAYER_DAMAGEL[4];
extern const SpriteRecord SPR_EXPLOSION;
extern const SpriteRecord SPR_PLAYERLASER;
extern const SpriteRecord SPR_ITEM_SCORNSMALL;
extern const SpriteRecord SPR_ITEM_SCORNLARGE;
extern const SpriteRecord SPR_ITEM_SAKURA;
extern const SpriteRecord SPR_ITEM_FRUITDRINK;
extern const SpriteRecord SPR_ITEM_ORBGREEN;
extern const SpriteRecord SPR_ITEM_ORBRED;
extern const SpriteRecord SPR_ITEM_ORBBLUE;
extern const SpriteRecord SPR_ITEM_HEART;
extern const SpriteRecord SPR_ITEM_KEYSMALL;
extern const SpriteRecord SPR_ITEM_KEYLARGE;
extern const SpriteRecord SPR_COMMON_PLAYERLASER1[4];
extern const SpriteRecord SPR_COMMON_BARRIER1_0;

// Every record in definition order, for tools and checks.
#define SPRITE_RECORD_COUNT 303
extern const SpriteRecord* const SPRITE_RECORDS[SPRITE_RECORD_COUNT];
